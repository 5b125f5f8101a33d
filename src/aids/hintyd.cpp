#include "aids/hintyd.h"

#include <spdlog/spdlog.h>

#include "aids/mulhint.h"
#include "aids/tutorial_text.h"
#include "platform/anim/view_tweens.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/gfx/text.h"
#include "platform/store/preferences.h"
#include "platform/ui/component_registry.h"
#include "play/value_keyarry.h"
#include "shell/language_service.h"
#include "state/share_event.h"
#include "state/state_prefs.h"

namespace lantern {

namespace {
[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] {
  hintyd::built = true;
  hintyd::type = 0;
  hintyd::requests = 0;
  hintyd::lastType = -1;
});
}  // namespace

View* hintyd::guidedButton(int t) {
  Mulhint* m = Mulhint::single.get();
  if (!m) return nullptr;
  View* button = t == 1 ? m->mulHint : m->hintTran;
  return button && button->activeInHierarchy() ? button : nullptr;
}

bool hintyd::yd(int t) {
  ++requests;
  lastType = t;
  if (!guidedButton(t)) {
    spdlog::info("[hintyd.yd]: the button of guide {} is not on screen; no guide", t);
    return false;
  }
  type = t;
  if (!CreatPrefabsForName(kTemplateName, 0, false)) return false;
  // Saved at once: a second miss before the guide's first frame must not ask again.
  if (t == 0) statePrefs().setInt("HintGuide1_0", 1);
  return true;
}

void hintyd::start() {
  if (closed_) return;  // closed before its first frame: nothing was lifted
  valueKeyarry* pools = valueKeyarry::single.get();
  ValuePanl = pools ? pools->WordPanel : nullptr;
  Hint = guidedButton(type);
  if (!Hint || !Hint->parent()) {
    // The button went before the guide's first frame: nothing to point at, so no guide.
    spdlog::warn("[hintyd]: the button of guide {} is gone; the guide closes", type);
    closed_ = true;
    ShareEvent::MaskPanelset(false);
    return;
  }
  if (ValuePanl && ValuePanl->parent()) {
    Vparent = ValuePanl->parent();
    lift(*ValuePanl);
    // Under the texts and the hand; for the letter hint it is the guide's first child.
    ValuePanl->setAsFirstSibling();
  }
  for (std::size_t i = 0; i < contentobj.size(); ++i) {
    if (contentobj[i]) contentobj[i]->setActive(static_cast<int>(i) == (type == 1 ? 1 : 0));
  }
  float handX = 50;
  if (type == 1) {
    const Mulhint* m = Mulhint::single.get();
    if (Multext)
      Multext->setText(fillPlaceholders(
          LanguageService::Instance().GetStringByKey(
              "MulhintydContent", "Press the button and every {0} on the board lights up!"),
          {std::string(1, m ? m->seletkey : ' ')}));
  } else {
    handX = -50;
  }
  Hparent = Hint->parent();
  lift(*Hint);
  hintAlive_.reset(Hint);
  Ht = Hint->find("price");
  priceAlive_.reset(Ht);
  if (Ht) Ht->setActive(false);
  if (freeobj) {
    lift(*freeobj, Hint, false);
    freeobj->rect().setAnchoredPosition({0, 0});
    freeobj->setActive(true);
  }
  if (shou) {
    // The hand points from the left at the letter hint, mirrored from the right at the hint.
    lift(*shou, Hint, false);
    shou->rect().setAnchoredPosition({handX, -110});
    if (View* img = shou->find("img")) img->rect().setLocalScale({type == 1 ? 1.0f : -1.0f, 1, 1});
    shou->rect().setLocalScale({1.05f, 1.05f, 1});
    Saction = sequence();
    Saction.append(tweenScale(*shou, 0.95f, 0.5)).append(tweenScale(*shou, 1.05f, 0.5));
    Saction.setLoops(-1, LoopType::Restart).setTarget(*shou);
  }
  view().setActive(true);
  ShareEvent::MaskPanelset(true);
}

void hintyd::guanbi() {
  if (closed_) return;
  closed_ = true;
  Saction.kill();
  if (freeobj) freeobj->setActive(false);
  // The hand and the badge come home to the guide, then the button and the board to the screen.
  giveBackAll();
  if (View* price = priceAlive_.get()) price->setActive(true);
  // The letter hint is free only while its guide is open: closed without the press (the back
  // key), the button's price is what a press costs again, as its label says.
  if (type == 1) {
    if (Mulhint* m = Mulhint::single.get()) m->isyd = false;
  }
  ShareEvent::MaskPanelset(false);
}

void hintyd::update() {
  if (closed_ || !Hint) return;
  View* button = hintAlive_.get();
  if (!button || !isLifted(*button) || !button->activeSelf()) {
    spdlog::warn("[hintyd]: the button of guide {} went while it was open; the guide closes", type);
    guanbi();
  }
}

void hintyd::tyback() {
  tanchuang::tyback();
  guanbi();
}

void hintyd::callback() { ShareEvent::MaskPanelset(false); }

void hintyd::onDestroy() {
  // Closed some other way (the whole stack of panels went with the mask): everything lifted was
  // given back as the panel was hidden; the price shows again unless the screen itself is going.
  if (View* price = priceAlive_.get(); price && !closed_) price->setActive(true);
  closed_ = true;
  Saction.kill();
}

void hintyd::registerType(ComponentRegistry& registry) {
  registry.add<hintyd>("hintyd")
      .field("shou", &hintyd::shou)
      .field("freeobj", &hintyd::freeobj)
      .field("contentobj", &hintyd::contentobj)
      .field("Multext", &hintyd::Multext);
}

}  // namespace lantern
