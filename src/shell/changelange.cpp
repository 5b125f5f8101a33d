/*
 * Builds a list of languages, tracks a pending choice among them and applies it when the dialog
 * closes through guan. Data runs from the folder names through a sort into order_, kuang and
 * langIm, which share one index, the list position, while names and type use the language index. A
 * tap hands slect a list position, which order_ turns into a language index; nothing is saved
 * until guan compares type with the current language. build must have filled the parallel vectors
 * before slect can accept a position.
 */
#include "shell/changelange.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>

#include "platform/anim/view_tweens.h"
#include "platform/core/view.h"
#include "platform/gfx/gfx_tweens.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/text.h"
#include "platform/platform.h"
#include "platform/res/resources.h"
#include "platform/store/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/component_registry.h"
#include "platform/ui/templates.h"
#include "shell/play_sound.h"
#include "state/e_language.h"
#include "state/read_puzzle.h"
#include "state/share_class.h"
#include "state/share_event.h"
#include "state/state_prefs.h"
#include "state/suffix_str.h"

namespace lantern {

namespace {

// An entry's name reads light on the dark face and navy on the gold face of the chosen entry
// (light on gold hardly reads), and the chosen one shows its check.
void markEntry(View& item, bool chosen) {
  if (View* label = item.find("label")) {
    if (auto* text = label->getComponent<Text>())
      text->setColor(chosen ? Color{0x16 / 255.0f, 0x22 / 255.0f, 0x3F / 255.0f, 1}
                            : Color{0xFF / 255.0f, 0xFB / 255.0f, 0xEA / 255.0f, 1});
  }
  if (View* check = item.find("check")) check->setActive(chosen);
}

}  // namespace


View* Changelange::openbtn() { return CreatPrefabsForName(kTemplateName, 0, true); }

// The position in the returned list becomes the language index, which guan casts to E_Language, so
// the sort order here decides which enum value a folder stands for. Without a resource service the
// result is empty; with one it holds at least one name.
std::vector<std::string> Changelange::languagesInTextsFolder() {
  std::vector<std::string> out;
  Resources* resources = platform().resources;
  if (!resources) return out;
  const std::filesystem::path dir = resources->root() / "Localization";
  std::error_code ec;
  // Passing ec makes a missing or unreadable folder an empty range instead of an exception, which
  // then ends in the English fallback below.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.is_directory(ec)) out.push_back(entry.path().filename().string());
  }
  // The first test only decides when exactly one side is "English"; otherwise plain string order
  // applies. Deutsch, English, Arabic come out as English, Arabic, Deutsch.
  std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
    if ((a == "English") != (b == "English")) return a == "English";
    return a < b;
  });
  if (out.empty()) out.push_back("English");
  return out;
}

void Changelange::awake() {
  Weak<Changelange> self(this);
  if (guanButton) guanButton->onClick.subscribe([self] {
    if (auto* p = self.get()) p->guan();
  });
  if (closeButton) closeButton->onClick.subscribe([self] {
    if (auto* p = self.get()) p->guanDirectly();
  });
  build();
}

// Works in two passes, because an entry's list position is known only after all finished counts
// have been read and sorted. If the template cannot be made, it returns before order_ is filled,
// and slect then refuses every position.
void Changelange::build() {
  names = languagesInTextsFolder();
  TemplateLibrary* templates = platform().templates;
  if (!Grid || !templates) return;
  // The finished levels of each language, for the order.
  std::vector<TransIndex> entries;
  for (std::size_t i = 0; i < names.size(); ++i) {
    View* item = templates->instantiate(entryItem, *Grid);
    if (!item) {
      spdlog::warn("[Changelange]: no list entry \"{}\"", entryItem);
      return;
    }
    if (View* label = item->find("label")) {
      if (auto* text = label->getComponent<Text>()) text->setText(names[i]);
    }
    const int finished = statePrefs().getInt(names[i] + ShareClass::FinishLevel.suffix);
    entries.push_back({static_cast<int>(i), finished, item});
  }
  // Stability keeps ties in folder order: counts 3, 10, 3 for languages 0, 1, 2 give order_ = {1,
  // 0, 2}.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const TransIndex& a, const TransIndex& b) { return a.finishNum > b.finishNum; });
  type = static_cast<int>(ShareClass::languageNow());
  for (std::size_t p = 0; p < entries.size(); ++p) {
    View* item = entries[p].t;
    item->setSiblingIndex(static_cast<int>(p));
    order_.push_back(entries[p].languageIndex);
    View* frame = item->find("frame");
    // Pushed even when null, as is the image below, so that all three vectors stay aligned by list
    // position.
    kuang.push_back(frame);
    langIm.push_back(item->getComponent<Image>());
    const bool chosen = entries[p].languageIndex == type;
    if (frame) frame->setActive(chosen);
    if (langIm.back() && btnspr.size() > 1) langIm.back()->setSprite(btnspr[chosen ? 1 : 0]);
    markEntry(*item, chosen);
    if (auto* button = item->getComponent<Button>()) {
      // The handler captures the list position, not the language index; slect translates it.
      const int t = static_cast<int>(p);
      Weak<Changelange> self(this);
      button->onClick.subscribe([self, t] {
        if (auto* c = self.get()) c->slect(t);
      });
    }
  }
  if (MoveKuang) MoveKuang->setActive(false);
}

void Changelange::fixedUpdate() {
  // The shadows say there is more of the list above or below (a short list has neither).
  if (yinying) yinying->setActive(false);
  if (yinyingTop) yinyingTop->setActive(false);
}

// Changes only the pending choice and its look. Tapping the entry already chosen returns early, so
// a glide still under way to it is not restarted.
void Changelange::slect(int t) {
  PlaySound::Psound.playsound(0);
  if (t < 0 || static_cast<std::size_t>(t) >= order_.size()) return;
  const int language = order_[static_cast<std::size_t>(t)];
  if (language == type) return;
  // Equals order_.size() when the current language has no entry, which is why each use of oldPos
  // below is range-checked.
  const auto oldPos = std::find(order_.begin(), order_.end(), type) - order_.begin();
  // Killed before tee because this tween's completion handler is what starts tee; in the reverse
  // order, a fill started by that handler could outlive this call. Both precede hiding the old
  // frame, since the handler also shows a frame.
  tw.kill(true);
  tee.kill(true);
  View* oldFrame = static_cast<std::size_t>(oldPos) < kuang.size() ? kuang[static_cast<std::size_t>(oldPos)] : nullptr;
  View* newFrame = kuang[static_cast<std::size_t>(t)];
  if (oldFrame) oldFrame->setActive(false);
  if (static_cast<std::size_t>(oldPos) < langIm.size() && langIm[static_cast<std::size_t>(oldPos)] && btnspr.size() > 1) {
    langIm[static_cast<std::size_t>(oldPos)]->setSprite(btnspr[0]);
    markEntry(langIm[static_cast<std::size_t>(oldPos)]->view(), false);
  }
  if (langIm[static_cast<std::size_t>(t)] && btnspr.size() > 1) {
    langIm[static_cast<std::size_t>(t)]->setSprite(btnspr[1]);
    // Recolours the label alone instead of calling markEntry, so the check stays hidden until the
    // gliding frame arrives.
    if (View* label = langIm[static_cast<std::size_t>(t)]->view().find("label")) {
      if (auto* text = label->getComponent<Text>()) text->setColor(Color{0x16 / 255.0f, 0x22 / 255.0f, 0x3F / 255.0f, 1});
    }
  }
  type = language;
  if (MoveKuang && oldFrame && newFrame) {
    MoveKuang->setActive(true);
    MoveKuang->rect().setWorldPosition(oldFrame->rect().worldPosition());
    const Vec3 to = newFrame->rect().worldPosition();
    // Held weakly because the entry may be gone by the time the glide ends.
    Weak<View> target(newFrame);
    tw = tweenMove(*MoveKuang, to, kGlideSeconds).setEase(Ease::OutCubic).onComplete([this, target] {
      if (MoveKuang) MoveKuang->setActive(false);
      if (View* f = target.get()) f->setActive(true);
      // The check is a sibling of the frame inside the entry, so it is reached through the frame's
      // parent.
      View* check = target.get() && target.get()->parent() ? target.get()->parent()->find("check") : nullptr;
      if (check) {
        check->setActive(true);
        if (auto* img = check->getComponent<Image>()) {
          // Emptied first so the fill runs from 0 to 1 and the mark appears to be drawn.
          img->setFillAmount(0);
          tee = tweenFill(*img, 1, kCheckSeconds);
        }
      }
    });
  } else if (newFrame) {
    // With no gliding frame or no old frame to start from, the new frame appears at once.
    newFrame->setActive(true);
  }
}

void Changelange::guan() {
  PlaySound::Psound.playsound(0);
  if (type != static_cast<int>(ShareClass::languageNow())) {
    // A folder can exist for a language the enum lacks: if END_Count were 1, choosing index 1
    // would store nothing and keep the current language. The dialog closes either way.
    if (type >= 0 && type < END_Count) {
      // Saved only once the game takes it: a refused one saved would be read, and warned of,
      // at every start.
      statePrefs().setInt("Language", type);
      ShareClass::languageNow(static_cast<E_Language>(type));
      ReadPuzzle::initLanguage(type);
    } else {
      // Guards the names lookup in the warning, as type can also lie outside the list.
      const bool listed = type >= 0 && type < static_cast<int>(names.size());
      spdlog::warn("[Changelange]: {} has texts but no level content in this build; kept {}",
                   listed ? names[static_cast<std::size_t>(type)] : "?", ShareClass::LanguageStr());
    }
  }
  backAction(view(), 0);
}

void Changelange::guanDirectly() {
  PlaySound::Psound.playsound(0);
  backAction(view(), 0);
}

// Going back ends in guan, so it applies the pending choice, unlike closeButton, which drops it.
void Changelange::tyback() {
  tanchuang::tyback();
  guan();
}

void Changelange::callback() { ShareEvent::MaskPanelset(false); }

void Changelange::registerType(ComponentRegistry& registry) {
  registry.add<Changelange>("Changelange")
      .field("Grid", &Changelange::Grid)
      .field("entryItem", &Changelange::entryItem)
      .field("btnspr", &Changelange::btnspr)
      .field("MoveKuang", &Changelange::MoveKuang)
      .field("yinying", &Changelange::yinying)
      .field("yinyingTop", &Changelange::yinyingTop)
      .field("guanButton", &Changelange::guanButton)
      .field("closeButton", &Changelange::closeButton);
}

}  // namespace lantern
