// The body of the bonus-word panel: a tap outside it closes the panel.
#include "aids/epanl.h"
#include "aids/epanl_parts.h"

#include "platform/platform.h"
#include "platform/ui/input.h"
#include "platform/core/engine.h"
#include "shell/play_sound.h"
#include "shell/tanchuang.h"

namespace lantern {

using namespace epanl_detail;

// ---- the body ----

void Evaluepanl::onEnable() {
  flag = false;
  pressSeen_ = false;
  shownFrame_ = engine().frameCount();
  // The body's template cannot name the panel it is put under; the panel is above it.
  if (!e) e = view().getComponentInParent<Epanl>();
  RectTransform& r = view().rect();
  if (bgImage && epBG) {
    r.setSizeDelta({r.sizeDelta().x, kBodyHeight});
    bgImage->setSprite(epBG);
  }
  float y = kBodyY;
  if (tanchuang::bannerShow && tanchuang::bannerShow() && tanchuang::bannerHeight) {
    y += tanchuang::bannerHeight();
  }
  r.setAnchoredPosition({r.anchoredPosition().x, y});
}

void Evaluepanl::update() {
  InputSystem* input = platform().input;
  if (!input) return;
  auto onBody = [this, input] {
    for (View* hit = input->raycast(input->pointerPosition()); hit; hit = hit->parent()) {
      if (hit == &view()) return true;
    }
    return false;
  };
  // The click that opened the panel, pressed and released within one frame, is over.
  if (engine().frameCount() == shownFrame_) return;
  if (input->pointerDownThisFrame()) {
    // A panel opened over this one (a bonus word's meaning) takes its own taps: they are not
    // outside the body.
    const tanchuang* top = tanchuang::nowPopup();
    flag = onBody() || (top && top != e);
    pressSeen_ = true;
  }
  if (input->pointerUpThisFrame()) {
    // Only a press that began while the body was shown: the tap that opened the panel ends in
    // the very frame it opens.
    const bool began = flag || !pressSeen_;
    flag = false;
    pressSeen_ = false;
    if (!began && !onBody() && e && e->isOpen()) {
      PlaySound::Psound.playsound(0);
      e->dianji(false);
    }
  }
}

}  // namespace lantern
