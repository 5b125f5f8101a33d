#include "aids/epanl.h"
#include "aids/epanl_parts.h"

#include "dictionary/dictionary_panels.h"
#include "dictionary/dictionary_value.h"
#include "platform/anim/view_tweens.h"
#include "platform/platform.h"
#include "platform/ui/input.h"
#include "shell/play_sound.h"
#include "state/share_class.h"

namespace lantern {

using namespace epanl_detail;

void Etextps::awake() {
  if (!btn) return;
  Weak<Etextps> self(this);
  btn->onClick.subscribe([self] {
    if (auto* e = self.get()) e->openMeaning();
  });
}

void Etextps::setWord(const std::string& w) {
  word = w;
  if (text) text->setText(w);
  if (jibText) jibText->setActive(false);
  // Only English words with a dictionary entry can be pressed; the others show as plain text.
  const bool on = ShareClass::language == English && DictionaryValue::getV(w) != nullptr;
  if (link) link->setActive(on);
  if (btn) btn->setInteractable(on);
  // Counts labels filled since init set it to 0; Epanl::clear uses it to decide whether there is a
  // saved record to delete.
  ++total;
}

bool Etextps::linked() const {
  return ShareClass::language == English && !word.empty() && DictionaryValue::getV(word);
}

void Etextps::openMeaning() {
  if (!linked()) return;
  PlaySound::Psound.playsound(0);
  // A complete word: its examples show.
  DictionaryPanl::Open(word, {});
}

// ---- opening and closing ----

bool Epanl::isOpen() const { return view().activeSelf() && opened_; }

void Epanl::dianji(bool btn) {
  InputSystem* input = platform().input;
  // A press made with a second finger down is ignored, for opening and closing alike.
  if (input && input->touchCount() > 1) return;
  // Open is open: a second press of either kind changes nothing (the bonus button and a tap
  // outside the body can both ask in the same frame).
  if (btn == isOpen()) return;
  // Changes at once although a closing panel stays active until it has shrunk, so isOpen is
  // already false then and the panel can be opened again midway.
  opened_ = btn;
  if (!view().activeSelf()) PlaySound::Psound.playsound(0);
  // A scale tween still under way is finished before a new one starts; otherwise the hide at the
  // end of an earlier close could strike a panel that has just been reopened.
  body_.complete();
  if (btn) {
    // Activated before the scaling begins; this also runs onEnable, which fills in the reward
    // area.
    view().setActive(true);
    if (valuePanl) {
      valuePanl->rect().setLocalScale({0, 0, 1});
      body_ = tweenScale(*valuePanl, 1.0f, kOpenSeconds).setEase(Ease::OutBack);
    }
    if (eBtn && eBtn->parent() != &view()) {
      // Above the panel's overlay while the panel is open, back in its place afterwards.
      bottomIndex_ = eBtn->siblingIndex();
      eBtn->setParent(&view(), true);
      eBtn->setAsLastSibling();
    }
  } else {
    if (eBtn && Bottom && eBtn->parent() != Bottom) {
      eBtn->setParent(Bottom, true);
      if (bottomIndex_ >= 0) eBtn->setSiblingIndex(bottomIndex_);
    }
    if (valuePanl) {
      Weak<Epanl> self(this);
      // The view is hidden only once the body has shrunk, through a weak handle because the panel
      // may be destroyed meanwhile.
      body_ = tweenScale(*valuePanl, 0.0f, kOpenSeconds).onComplete([self] {
        if (Epanl* p = self.get()) p->view().setActive(false);
      });
    } else {
      view().setActive(false);
    }
  }
  ShareClass::Epanlf = btn;
}

void Epanl::tyback() {
  if (auto* counter = scjinbi::single.get()) counter->AddFast();
  tanchuang::tyback();
  dianji(false);
}

void Epanl::awake() {
  auto wire = [this](Button* button, void (Epanl::*action)()) {
    if (button) button->onClick.subscribe([this, action] { (this->*action)(); });
  };
  wire(collectBounsBtn, &Epanl::CollectBounsReward);
  wire(VideocollectBounsBtn, &Epanl::RewardCollectBounsReward);
  wire(VideoBtn, &Epanl::RewardVideoCollect);
  if (closeBtn) closeBtn->onClick.subscribe([this] { dianji(false); });
}

void Epanl::onEnable() {
  tanchuang::onEnable();
  // Video events are followed only while the panel is enabled; onDisable drops them, so a hidden
  // panel does not pay for one.
  if (normalLevel() && isMoreVideoTestUser) subscribeVideo();
  setActive(spelizi, false);
  setActive(ADlizi, false);
  showRewardArea();
}

void Epanl::update() {
  // Hides it again in the next frame if anything turns it on while the panel is shown.
  if (ADlizi && ADlizi->activeSelf()) ADlizi->setActive(false);
}

void Epanl::onDisable() {
  // The collect animation runs to its end state (its count-up stopped with the routines).
  t_.complete();
  // After the sequence above, whose last step can start the pulse; stopping it first could leave
  // it running on a hidden panel.
  RewardBtnAnimStop();
  setActive(spelizi, true);
  setActive(ADlizi, true);
  unsubscribeVideo();
  // Also cleared here because the panel can be hidden without passing through dianji.
  ShareClass::Epanlf = false;
  tanchuang::onDisable();
}

// Does nothing if onDisable has already unsubscribed, since the ids are then 0.
void Epanl::onDestroy() { unsubscribeVideo(); }

}  // namespace lantern
