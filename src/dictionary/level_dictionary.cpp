/*
 * Builds and runs the sliding word list shown after a level, and the page for each word with its
 * sale and reveal. Open stores the words and creates the panel, whose start instantiates the pages
 * and hands each its word; awake wires the buttons to weak handles, so a click after destruction
 * does nothing. Arrow clicks and swipes both end in indexchange. A page reaches InitDicItem either
 * from the ring timer of a bought word or straight from Purchase. The static flag f joins the two
 * types: a button handler sets it, and the panel's update consumes it so that the same touch does
 * not also count as a swipe.
 */
#include "dictionary/level_dictionary.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "dictionary/dictionary_panels.h"
#include "dictionary/dictionary_value.h"
#include "platform/anim/view_tweens.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/text.h"
#include "platform/platform.h"
#include "platform/core/test_point.h"
#include "platform/store/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/component_registry.h"
#include "platform/ui/input.h"
#include "platform/ui/layout.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/templates.h"
#include "rewards/scjinbi.h"
#include "shell/play_sound.h"
#include "state/state_prefs.h"

namespace lantern {

Weak<LevelDictionaryPanel> LevelDictionaryPanel::Instence;

namespace {

// These statics outlive any one panel, so an engine reset has to clear them; otherwise the next
// run would start with old words and a callback into objects that are gone.
[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] {
  LevelDictionaryPanel::Instence.reset();
  LevelDictionaryPanel::f = false;
  LevelDictionaryPanel::words.clear();
  LevelDictionaryPanel::onClosed = nullptr;
});

constexpr double kScrollHoldSeconds = 0.3;

}  // namespace

// ---------------------------------------------------------------- the list

View* LevelDictionaryPanel::Open(const std::vector<std::string>& found) {
  // The list must be stored before the panel is created, because start takes its page count and
  // words from it.
  words = found;
  return CreatPrefabsForName(kName, 0, false);
}

void LevelDictionaryPanel::awake() {
  Weak<LevelDictionaryPanel> self(this);
  if (leftbtn)
    leftbtn->onClick.subscribe([self] {
      if (auto* p = self.get()) p->Buttonadd(-1);
    });
  if (rightbtn)
    rightbtn->onClick.subscribe([self] {
      if (auto* p = self.get()) p->Buttonadd(1);
    });
  if (closeBtn)
    closeBtn->onClick.subscribe([self] {
      if (auto* p = self.get()) p->guan(0);
    });
}

void LevelDictionaryPanel::start() {
  Instence.reset(this);
  DictionaryPanl::IsLevelFinish = true;
  f = false;
  // The bought words as they are saved now (the board may have bought some since start-up).
  DictionaryBuy::Save();
  wordlistlength = static_cast<int>(words.size());
  TemplateLibrary* templates = platform().templates;
  if (DicContent && templates) {
    for (int i = 0; i < wordlistlength; ++i) {
      std::string error;
      View* page = templates->instantiate(dicItem, *DicContent, &error);
      if (!page) {
        spdlog::error("[LevelDictionaryPanel.start]: cannot build \"{}\": {}", dicItem, error);
        break;
      }
      RectTransform& r = page->rect();
      r.setLocalScale({1, 1, 1});
      // Pages are laid out left to right from x = 0, so the third (i = 2) sits at 1600; the
      // template's own y is kept.
      r.setAnchoredPosition({kPageWidth * static_cast<float>(i), r.anchoredPosition().y});
      if (auto* item = page->getComponent<DictionaryItem>())
        item->setWord(words[static_cast<std::size_t>(i)]);
    }
  }
  if (indexPage) indexPage->setText("1/" + std::to_string(wordlistlength));
  if (leftbtn) leftbtn->view().setActive(false);
  if (rightbtn) rightbtn->view().setActive(wordlistlength > 1);
  if (DicPanel) appearAction(*DicPanel, 0);
}

void LevelDictionaryPanel::update() {
  InputSystem* input = platform().input;
  if (!input || closing()) return;
  if (input->pointerDownThisFrame()) {
    // Only the press position is kept here; the swipe is judged at release from the two end
    // points, so the path between them does not matter.
    sposx = input->pointerPosition().x;
    sposy = input->pointerPosition().y;
    // A new touch: a button pressed without one (the keyboard, a script) must not eat this swipe.
    f = false;
  }
  if (!input->pointerUpThisFrame()) return;
  jposx = input->pointerPosition().x;
  jposy = input->pointerPosition().y;
  // A button handled this touch (its click runs before this update).
  if (f) {
    f = false;
    return;
  }
  const float dx = jposx - sposx;
  const float dy = jposy - sposy;
  // A tap is no swipe: the pointer has to have travelled as far as a drag would.
  if (std::abs(dx) <= std::abs(dy) || std::abs(dx) < InputSystem::kDragThreshold) return;
  // Dragging right (dx > 0) brings back the previous page and dragging left the next: dx = -120
  // with dy = 30 gives +1, provided 120 reaches the drag threshold.
  indexchange(dx > 0 ? -1 : 1);
}

void LevelDictionaryPanel::Buttonadd(int n) {
  indexchange(n);
  f = true;
  PlaySound::Psound.playsound(0);
}

void LevelDictionaryPanel::indexchange(int n) {
  // The index moves before the slide does, so a second turn during a slide counts from the new
  // page: two quick steps from page 0 lead to page 2, with the strip sent to -1600.
  type += n;
  if (type >= 0 && type < wordlistlength) {
    if (!context) return;
    Weak<LevelDictionaryPanel> self(this);
    tweenAnchorPosX(*context, -kPageWidth * static_cast<float>(type), kTurnSeconds)
        .onComplete([self] {
          LevelDictionaryPanel* p = self.get();
          if (!p) return;
          // Arrows and counter are refreshed when the slide ends, from the index at that moment
          // rather than the one it was started for.
          if (p->rightbtn) p->rightbtn->view().setActive(p->type < p->wordlistlength - 1);
          if (p->leftbtn) p->leftbtn->view().setActive(p->type > 0);
          if (p->indexPage)
            p->indexPage->setText(std::to_string(p->type + 1) + "/" +
                                  std::to_string(p->wordlistlength));
        });
  } else {
    // A step past either end is undone without a slide: with 5 words, 4 + 1 = 5 goes back to 4,
    // and -1 goes back to 0. The max keeps an empty list at 0 instead of -1.
    type = type >= wordlistlength ? std::max(0, wordlistlength - 1) : 0;
  }
}

void LevelDictionaryPanel::guan(int) {
  // Both the close button and tyback arrive here, so a call while the panel is already closing
  // must not repeat the sound or onClosed.
  if (closing()) return;
  PlaySound::Psound.playsound(0);
  if (auto* image = view().getComponent<Image>()) {
    Color c = image->color();
    c.a = 0;
    image->setColor(c);
  }
  backAction(DicPanel ? *DicPanel : view(), 0);
  if (onClosed) onClosed();
}

void LevelDictionaryPanel::tyback() {
  tanchuang::tyback();
  guan(0);
}

void LevelDictionaryPanel::callback() {
  // The level-complete panel stays under the mask: only this panel goes.
  DictionaryPanl::IsLevelFinish = false;
  view().setActive(false);
}

void LevelDictionaryPanel::onDestroy() {
  // Clears the handle only if it still points to this panel, so destroying an older one does not
  // lose a newer one.
  if (Instence.get() == this) Instence.reset();
  DictionaryPanl::IsLevelFinish = false;
}

// ---------------------------------------------------------------- one page

void DictionaryItem::awake() {
  if (purchaseBtn) {
    Weak<DictionaryItem> self(this);
    purchaseBtn->onClick.subscribe([self] {
      if (auto* p = self.get()) p->Purchase();
    });
  }
}

void DictionaryItem::setWord(const std::string& w) {
  finishword = w;
  if (word) word->setText(w);
  if (scrollBar) scrollBar->setActive(false);
  if (loadingRing) loadingRing->setActive(false);
  // This lookup also reads the word's entry into records if nobody has asked for it before.
  const bool known = DictionaryValue::getV(w) != nullptr;
  if (!known) {
    // Nothing to sell: the page says so instead of offering a button.
    if (purchaseBtn) purchaseBtn->view().setActive(false);
    if (purchaseText) purchaseText->setText("No definition for this word yet");
    if (scr) scr->view().setActive(false);
    return;
  }
  if (!DictionaryBuy::isBought(w)) {
    if (scr) scr->view().setActive(false);
    return;
  }
  if (purchaseText) purchaseText->view().setActive(false);
  if (purchaseBtn) purchaseBtn->view().setActive(false);
  // Scaled to nothing rather than switched off, so the meanings stay out of sight while the ring
  // shows and can grow from zero afterwards.
  if (scr) scr->view().rect().setLocalScale({0, 0, 1});
  if (loadingRing) loadingRing->setActive(true);
  Weak<DictionaryItem> self(this);
  invoke("ring", kRingSeconds, [self] {
    DictionaryItem* p = self.get();
    if (!p) return;
    if (p->loadingRing) p->loadingRing->setActive(false);
    p->InitDicItem();
  });
}

void DictionaryItem::Purchase() {
  // The click is handled before the list looks at the touch's end: this touch turns no page.
  LevelDictionaryPanel::f = true;
  PlaySound::Psound.playsound(0);
  scjinbi* wallet = scjinbi::single.get();
  // A coin count equal to the price is enough: 20 passes and leaves 0, while 19 returns with
  // nothing changed but the sound played.
  if (shown_ || !wallet || wallet->coin < cost) return;
  if (!DictionaryValue::getV(finishword)) return;
  {
    // The price and the bought meaning are one transaction.
    Preferences::Batch purchase(statePrefs());
    wallet->addcoin(-cost);
    testPoint("purchase-saves");
    if (!DictionaryBuy::isBought(finishword)) DictionaryBuy::Save(finishword);
  }
  if (purchaseText) purchaseText->view().setActive(false);
  if (purchaseBtn) purchaseBtn->view().setActive(false);
  if (scr) scr->view().rect().setLocalScale({0, 0, 1});
  // Called after the block above has ended, so the batch is already closed and both changes are in
  // it.
  statePrefs().save();
  InitDicItem();
}

void DictionaryItem::InitDicItem() {
  // The reveal runs once per page; shown_ also makes later Purchase calls return before any coins
  // are taken.
  if (shown_) return;
  shown_ = true;
  if (word) word->setText(finishword);
  if (content) DictionaryPanl::ReadText(finishword, *content, wordtran);
  if (!scr) return;
  scr->view().setActive(true);
  scr->view().rect().setLocalScale({0, 0, 1});
  tweenScale(scr->view(), 1.0f, kGrowSeconds);
  if (scrollBar) scrollBar->setActive(true);
  // Vertical scrolling stays off while the view grows. Both timers start here, so the 0.2 s growth
  // is over about 0.1 s before scrolling comes on at 0.3 s.
  scr->vertical = false;
  scr->setVerticalNormalizedPosition(1);
  Weak<DictionaryItem> self(this);
  invoke("scrollOn", kScrollHoldSeconds, [self] {
    if (auto* p = self.get(); p && p->scr) p->scr->vertical = true;
  });
}

void registerLevelDictionaryComponents(ComponentRegistry& registry) {
  // The quoted names are the keys the templates use, so changing one means changing the templates
  // too.
  registry.add<LevelDictionaryPanel>("LevelDictionaryPanel")
      .field("DicPanel", &LevelDictionaryPanel::DicPanel)
      .field("DicContent", &LevelDictionaryPanel::DicContent)
      .field("dicItem", &LevelDictionaryPanel::dicItem)
      .field("indexPage", &LevelDictionaryPanel::indexPage)
      .field("context", &LevelDictionaryPanel::context)
      .field("leftbtn", &LevelDictionaryPanel::leftbtn)
      .field("rightbtn", &LevelDictionaryPanel::rightbtn)
      .field("closeBtn", &LevelDictionaryPanel::closeBtn);
  registry.add<DictionaryItem>("DictionaryItem")
      .field("word", &DictionaryItem::word)
      .field("content", &DictionaryItem::content)
      .field("wordtran", &DictionaryItem::wordtran)
      .field("scr", &DictionaryItem::scr)
      .field("scrollBar", &DictionaryItem::scrollBar)
      .field("purchaseText", &DictionaryItem::purchaseText)
      .field("purchaseBtn", &DictionaryItem::purchaseBtn)
      .field("loadingRing", &DictionaryItem::loadingRing);
}

}  // namespace lantern
