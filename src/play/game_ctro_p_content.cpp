// The cards the level screen shows instead of a board: content that is missing or broken, and
// every level played.
#include "play/game_ctro_p.h"

#include <spdlog/spdlog.h>

#include "platform/core/view.h"
#include "platform/gfx/text.h"
#include "platform/platform.h"
#include "platform/store/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/templates.h"
#include "shell/language_service.h"
#include "shell/play_sound.h"
#include "shell/tanchuang.h"
#include "state/share_class.h"
#include "state/state_prefs.h"

namespace lantern {

const char* gameCtroP::problemTextKey(LevelProblem problem) {
  switch (problem) {
    case LevelProblem::None:
      return "";
    case LevelProblem::NoContent:
      return "ContentNoLevels";
    case LevelProblem::OutOfRange:
      return "ContentLevelMissing";
    case LevelProblem::BadLine:
      return "ContentLevelBroken";
  }
  // Reached by a value that has no case above; it gets the same empty key as None.
  return "";
}

// The card is kept after its first use and only deactivated, so a built but hidden card counts as
// none here.
View* gameCtroP::problemCard() const {
  View* card = problemCard_.get();
  return card && card->activeSelf() ? card : nullptr;
}

View* gameCtroP::doneCard() const {
  View* card = doneCard_.get();
  return card && card->activeSelf() ? card : nullptr;
}

// Levels count from 0, so with 100 levels index 99 is still playable and index 100 is past the
// end; the finished count must have reached 100 too. Without the check on max, an empty level set
// would pass as finished: level 0 and count 0 both reach a maximum of 0.
bool gameCtroP::everyLevelDone(int level) {
  const int max = ShareClass::MaxLevel();
  return max > 0 && level >= max && statePrefs().getInt(ShareClass::FINISHNUM()) >= max;
}

// Does nothing unless the done card is showing and no popup is open, so a late click cannot
// restart the level.
void gameCtroP::playLastLevel() {
  if (!doneCard() || tanchuang::ishaveNowPopup()) return;
  PlaySound::Psound.playsound(0);
  // Set before sucClear, because the set-up that follows it reads this level. 100 levels give
  // index 99; the floor of 0 keeps the index from going negative.
  ShareClass::level = std::max(0, ShareClass::MaxLevel() - 1);
  sucClear();
}

// The slot holds the card weakly: while the card lives it is reused, and once it is gone the next
// call builds another. A failed build leaves the slot empty, so a later call tries again.
View* gameCtroP::showCard(Weak<View>& slot, const std::string& item) {
  View& root = view();
  View* card = slot.get();
  if (!card) {
    TemplateLibrary* templates = platform().templates;
    std::string error = "no template library";
    card = templates ? templates->instantiate(item, root, &error) : nullptr;
    if (!card) {
      spdlog::error("[gameCtroP.showContentProblem] cannot build \"{}\": {}", item, error);
      return nullptr;
    }
    slot.reset(card);
    // Below the panels' mask: the pause panel opened from here still covers the card.
    if (MaskPanel && MaskPanel->parent() == &root) card->setSiblingIndex(MaskPanel->siblingIndex());
  }
  card->setActive(true);
  return card;
}

// Undoes the previous call first, then hides afresh. Views still hidden from last time would
// otherwise be skipped as inactive and, with the list cleared, never be brought back.
void gameCtroP::showContentProblem(LevelProblem problem) {
  for (Weak<View>* slot : {&problemCard_, &doneCard_}) {
    if (View* card = slot->get()) card->setActive(false);
  }
  for (const Weak<View>& hidden : hiddenForProblem_) {
    if (View* v = hidden.get()) v->setActive(true);
  }
  hiddenForProblem_.clear();
  if (problem == LevelProblem::None) return;

  // Worked out again from the level, since OutOfRange arrives both for a finished game and for a
  // missing level.
  const bool done = everyLevelDone(ShareClass::level);
  // The controller sits on the screen's root; the level's views are found from there.
  View& root = view();
  std::vector<View*> hide;
  for (const std::string& path : levelViews) hide.push_back(root.find(path));
  // Past the last level there is no level to name.
  if (done && LevelText) hide.push_back(&LevelText->view());
  for (View* v : hide) {
    if (!v || !v->activeSelf()) continue;  // what was hidden anyway stays as it was
    v->setActive(false);
    hiddenForProblem_.emplace_back(v);
  }
  // Must be read before showCard fills the slot. The click listener is added only to a newly built
  // card; adding it on each showing would run playLastLevel several times per tap.
  const bool fresh = done && !doneCard_.get();
  View* card = done ? showCard(doneCard_, everyLevelDoneItem) : showCard(problemCard_, problemItem);
  if (!card) return;
  if (fresh) {
    Button* back = nullptr;
    if (View* v = card->find("card/back")) back = v->getComponent<Button>();
    if (back) {
      Weak<gameCtroP> self(this);
      back->onClick.subscribe([self] {
        if (auto* c = self.get()) c->playLastLevel();
      });
    } else {
      spdlog::error("[gameCtroP.showContentProblem] \"{}\" has no card/back button",
                    everyLevelDoneItem);
    }
  }
  const std::string message =
      done ? LanguageService::Instance().GetStringByKey("EveryLevelDone",
                                                        "You have finished every level")
           : LanguageService::Instance().GetStringByKey(problemTextKey(problem),
                                                        ReadPuzzle::playerMessage(problem));
  // Written on every showing, because one problem card serves different problems in turn.
  Text* label = nullptr;
  if (View* v = card->find("card/message")) label = v->getComponent<Text>();
  if (label) {
    label->setText(message);
  } else {
    spdlog::error("[gameCtroP.showContentProblem] \"{}\" has no card/message text",
                  done ? everyLevelDoneItem : problemItem);
  }
}

}  // namespace lantern
