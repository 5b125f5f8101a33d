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
    valueIndex_ = ValuePanl->siblingIndex();
    ValuePanl->setParent(&view());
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
          LanguageService::Instance().GetStringByKey("MulhintydContent",
                                                     "Every {0} on the board is lit up for you!"),
          {std::string(1, m ? m->seletkey : ' ')}));
  } else {
    handX = -50;
  }
  Hparent = Hint->parent();
  hintIndex_ = Hint->siblingIndex();
  Hint->setParent(&view());
  Hint->setAsLastSibling();
  Ht = Hint->find("price");
  if (Ht) Ht->setActive(false);
  if (freeobj) {
    freeobj->setParent(Hint, false);
    freeobj->rect().setAnchoredPosition({0, 0});
    freeobj->setActive(true);
  }
  if (shou) {
    // The hand points from the left at the letter hint, mirrored from the right at the hint.
    shou->setParent(Hint, false);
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
  if (ValuePanl && Vparent) {
    ValuePanl->setParent(Vparent);
    ValuePanl->setSiblingIndex(valueIndex_);
  }
  if (shou) shou->setParent(&view(), false);
  if (freeobj) {
    freeobj->setParent(&view(), false);
    freeobj->setActive(false);
  }
  if (Hint && Hparent) {
    Hint->setParent(Hparent);
    Hint->setSiblingIndex(hintIndex_);
  }
  if (Ht) Ht->setActive(true);
  ShareEvent::MaskPanelset(false);
}

void hintyd::tyback() {
  tanchuang::tyback();
  guanbi();
}

void hintyd::callback() { ShareEvent::MaskPanelset(false); }

void hintyd::onDestroy() {
  // Closed some other way (the whole stack of panels went): the board and the button go home,
  // unless the screen itself is going.
  const bool screenGoing = (Vparent && Vparent->isDestroyed()) || (Hparent && Hparent->isDestroyed());
  if (!screenGoing) guanbi();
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
