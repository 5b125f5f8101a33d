// The bonus-word panel's list of the level's bonus words: filling it from the saved words, and
// adding a word found in the level.
#include "aids/epanl.h"
#include "aids/epanl_parts.h"

#include "aids/bonus_reward_manager.h"
#include "platform/core/engine.h"
#include "platform/platform.h"
#include "platform/store/preferences.h"
#include "platform/ui/layout.h"
#include "platform/ui/templates.h"
#include "play/game_ctro_p.h"
#include "state/play_record.h"
#include "state/level_mode.h"
#include "state/share_class.h"
#include "state/state_prefs.h"

namespace lantern {

using namespace epanl_detail;

// ---- level words ----

bool Epanl::normalLevel() { return dynamic_cast<gameCtroP*>(GameScene::single.get()) != nullptr; }

// Labels are added to dangq without emptying it, so clear() must have run since the previous
// level. The two static counts are zeroed before any label is filled.
void Epanl::init() {
  Ewnum = 0;
  Etextps::total = 0;
  Preferences& prefs = statePrefs();
  // Level mode is exempt from this check. With Ew empty, containtype answers 0 for every word.
  if (normalLevel() && !inLevelMode() && ShareClass::level != ShareClass::frontierLevel()) {
    Ew.clear();
    EwF.clear();
    setActive(eBtn, false);
    return;
  }
  setActive(eBtn, true);
  EwF.clear();
  if (!ReadPuzzle::moreW) {
    Ew.clear();
  } else {
    // The level's list is split at semicolons, the saved record at commas; empty pieces are
    // dropped in both.
    Ew = splitNonEmpty(*ReadPuzzle::moreW, ';');
    if (prefs.hasKey(levelBonusWordsKey())) {
      bool foreign = false;
      for (const std::string& w : splitNonEmpty(prefs.getString(levelBonusWordsKey()), ',')) {
        // The record belongs to this level; a word it cannot hold is not shown or counted twice.
        if (!contains(Ew, w) || contains(EwF, w)) {
          foreign = true;
          continue;
        }
        EwF.push_back(w);
      }
      if (foreign) spdlog::warn("[Epanl.init]: the saved bonus words name words of another level");
      Ewnum = static_cast<int>(EwF.size());
      // Restored words go straight to addT, because containtype would save the record again and
      // announce each word as newly found.
      for (const std::string& w : EwF) addT(w);
    }
  }
  setText(cointextJindu, std::to_string(BonusRewardManager::GetCurrentBonusReward()));
  setText(cointextButton, plus(BonusRewardManager::EnableRewordCoinNum()));

  Engine* engine = platform().engine;
  const float w = engine ? engine->root().rect().rectSize().x : Engine::kReferenceSize.x;
  if (Gridtran) Gridtran->rect().setAnchoredPosition({0, 0});
  if (rect) {
    RectTransform& r = rect->rect();
    // Both sides are inset by 8.3% of the screen width, about 90 units each at a width of 1080.
    r.setOffsetMin({0.083f * w, r.offsetMin().y});
    r.setOffsetMax({-0.083f * w, r.offsetMax().y});
  }
  if (normalLevel()) {
    if (title) title->rect().setAnchoredPosition({0, -75});
    if (title1) title1->rect().setAnchoredPosition({0, -340});
    if (rect) {
      const Vec2 p = rect->rect().anchoredPosition();
      rect->rect().setAnchoredPosition({p.x, -145});
    }
  }
  if (Gridtran && rect) {
    if (auto* grid = Gridtran->getComponent<GridLayoutGroup>()) {
      // The columns are sized from the width set above, so this must follow it: a width of 900
      // gives (900 - 48) / 3 = 284 per cell.
      grid->cellSize = {(rect->rect().rectSize().x - 48) / 3, 60};
    }
  }
}

// A new word is shown, recorded and saved before the event fires, so listeners find it already
// stored. A repeat changes nothing.
int Epanl::containtype(const std::string& str) {
  if (!contains(Ew, str)) return 0;
  if (contains(EwF, str)) return 2;
  ystr = str;
  addT(str);
  EwF.push_back(str);
  ++Ewnum;
  std::string joined;
  // The whole list is rewritten each time, with a comma only between words: "tea,sea".
  for (std::size_t i = 0; i < EwF.size(); ++i) joined += (i ? "," : "") + EwF[i];
  statePrefs().setString(levelBonusWordsKey(), joined);
  PlayRecord::bonusWordFound.fire();
  return 1;
}

// Takes a spare label before building one. If none can be built, the word is still recorded by the
// caller, while the button's count follows the labels shown.
void Epanl::addT(const std::string& str) {
  View* label = nullptr;
  if (!yubei.empty()) {
    label = yubei.front();
    yubei.erase(yubei.begin());
    label->setActive(true);
  } else if (Gridtran) {
    std::string error = "no template library";
    TemplateLibrary* templates = platform().templates;
    label = templates ? templates->instantiate(Etextp, *Gridtran, &error) : nullptr;
    if (!label) {
      spdlog::error("[Epanl.addT]: cannot build \"{}\": {}", Etextp, error);
    } else {
      label->rect().setLocalScale({1, 1, 1});
    }
  }
  if (label) {
    if (auto* item = label->getComponent<Etextps>()) item->setWord(str);
    dangq.push_back(label);
  }
  setText(Ewordnum, std::to_string(dangq.size()));
}

void Epanl::clear() {
  for (View* label : dangq) {
    label->setActive(false);
    yubei.push_back(label);
  }
  dangq.clear();
  setText(Ewordnum, "");
  // The total is zero after init has shown no words, as on a replayed level, and the saved record
  // is then left alone.
  if (Etextps::total > 0) statePrefs().deleteKey(levelBonusWordsKey());
}

}  // namespace lantern
