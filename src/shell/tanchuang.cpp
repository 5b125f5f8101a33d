#include "shell/tanchuang.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <iterator>

#include "platform/anim/view_tweens.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/graphics_assets.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/text.h"
#include "platform/platform.h"
#include "platform/ui/button.h"
#include "platform/ui/screens.h"
#include "platform/ui/templates.h"
#include "shell/pre_loading.h"
#include "state/share_class.h"
#include "state/share_event.h"
#include "platform/store/preferences.h"
#include "state/state_prefs.h"

namespace lantern {

namespace {
[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] {
  tanchuang::reset();
  PreLoading::reset();
});

// Where a panel goes when the screen has no mask panel: the screen itself, so it still shows and
// still leaves with the screen.
View* fallbackParent() {
  Platform& p = platform();
  if (p.screens && p.screens->currentRoot()) return p.screens->currentRoot();
  return p.engine ? &p.engine->root() : nullptr;
}
}  // namespace

std::vector<tanchuang*> tanchuang::nowList() {
  std::vector<tanchuang*> out;
  for (const Entry& e : nowList_) {
    if (tanchuang* p = e.alive.get()) out.push_back(p);
  }
  return out;
}

const std::string* tanchuang::tcName() {
  return tcNamelist_.empty() ? nullptr : &tcNamelist_.back();
}

void tanchuang::tcName(std::string name) { tcNamelist_.push_back(std::move(name)); }

void tanchuang::tcName(std::nullptr_t) {
  if (!tcNamelist_.empty()) tcNamelist_.pop_back();
}

tanchuang* tanchuang::nowPopup() {
  // A panel freed without being hidden (it cannot happen through the engine, but a stale entry
  // must never be called) reads as no panel.
  return nowList_.empty() ? nullptr : nowList_.back().alive.get();
}

void tanchuang::nowPopup(tanchuang* panel) {
  if (panel) nowList_.push_back(Entry{panel, Weak<tanchuang>(panel)});
}

tanchuang* tanchuang::getfotName(std::string_view name) {
  auto it = std::find(tcNamelist_.begin(), tcNamelist_.end(), name);
  if (it == tcNamelist_.end()) return nullptr;
  const auto index = static_cast<std::size_t>(it - tcNamelist_.begin());
  return index < nowList_.size() ? nowList_[index].alive.get() : nullptr;
}

bool tanchuang::ishaveNowPopup() { return !nowList_.empty() || !tcNamelist_.empty(); }

View* tanchuang::CreatPrefabsForName(const std::string& name, double delay, bool appaction) {
  if (std::find(tcNamelist_.begin(), tcNamelist_.end(), name) != tcNamelist_.end()) return nullptr;
  // The name is pushed while the panel is built, so a second request during a synchronous load
  // is refused; every way out without a panel takes it off again, or the back key and the board's
  // taps would wait for a panel that never comes.
  tcName(name);
  PreLoading* preloader = PreLoading::instance();
  PreLoading::TemplatePtr tmpl = preloader ? preloader->gettranForname(name) : nullptr;
  if (!tmpl) return abandon(name, false);  // the loader said why
  TemplateLibrary* templates = platform().templates;
  if (!templates) {
    spdlog::error("[tanchuang.CreatPrefabsForName]: no template library to build \"{}\"", name);
    return abandon(name, false);
  }
  ShareEvent::MaskPanelset(true);
  View* parent = ShareClass::MaskPanel();
  if (!parent) parent = fallbackParent();
  if (!parent) return abandon(name, true);
  std::string error;
  View* copy = templates->instantiate(*tmpl, *parent, &error);
  if (!copy) {
    spdlog::error("[tanchuang.CreatPrefabsForName]: {}", error);
    return abandon(name, true);
  }
  tanchuang* panel = copy->getComponent<tanchuang>();
  if (!panel) panel = copy->getComponentInChildren<tanchuang>(true);
  if (!panel) {
    // Nothing on it could ever close it or answer the back key.
    spdlog::error("[tanchuang.CreatPrefabsForName]: \"{}\" has no panel component", name);
    copy->destroy();
    return abandon(name, true);
  }
  panel->openedAs_ = name;
  copy->rect().setLocalPosition(Vec3{0, 0, 0});
  if (appaction) {
    copy->rect().setLocalScale(Vec3{0, 0, 0});
    appearAction(*copy, delay);
  } else {
    copy->rect().setLocalScale(Vec3{1, 1, 1});
    copy->setActive(true);
  }
  return copy;
}

View* tanchuang::abandon(const std::string& name, bool maskRaised) {
  auto own = std::find(tcNamelist_.rbegin(), tcNamelist_.rend(), name);
  if (own != tcNamelist_.rend()) tcNamelist_.erase(std::next(own).base());
  // The mask went up for this panel; with no other panel open it must not stay over nothing.
  if (maskRaised && !ishaveNowPopup()) ShareEvent::MaskPanelset(false);
  return nullptr;
}

float tanchuang::canvasHeight() {
  Engine* engine = platform().engine;
  return engine ? engine->root().rect().rectSize().y : Engine::kReferenceSize.y;
}

void tanchuang::appearAction(View& tran, double delay) {
  RectTransform& rect = tran.rect();
  rect.setLocalScale(Vec3{0, 0, 0});
  Tween tween;
  if (bannerShow && bannerShow()) {
    // The panel (as tall as the canvas) shrinks into the room above the banner and moves up by
    // half the banner, so its bottom edge sits on the banner's top. Measured against a fixed
    // 1770 units instead, a 150-unit banner on a 1920 canvas left the panel at full size with
    // its bottom buttons under the banner.
    const float h = canvasHeight();
    const float banner = bannerHeight ? bannerHeight() : 0.0f;
    const float s = h > 0 ? std::clamp((h - banner) / h, 0.0f, 1.0f) : 0.0f;
    rect.setAnchoredPosition(Vec2{0, h * 0.5f * (1 - s)});
    tween = tweenScale(tran, s, kAppearSeconds).setEase(Ease::OutBack);
  } else {
    rect.setAnchoredPosition(Vec2{0, 0});
    tween = tweenScale(tran, 1.0f, kAppearSeconds).setEase(Ease::OutBack).setDelay(delay);
  }
  if (auto* panel = tran.getComponent<tanchuang>()) panel->appear_ = tween;
}

void tanchuang::backAction(View& tran, double delay) {
  if (closing_) return;
  closing_ = true;
  // Closing while still growing in: the close takes over from the size reached, without the
  // opening tween writing its end size halfway through.
  appear_.kill();
  const bool freed = closeFreesScreen() && !otherPanelOpen();
  if (freed) ShareEvent::MaskPanelLetTapsThrough();
  Weak<tanchuang> self(this);
  tweenScale(tran, 0.0f, kBackSeconds).setDelay(delay).onComplete([self, freed] {
    tanchuang* panel = self.get();
    if (!panel) return;
    // A panel opened meanwhile raised the mask again: lowering it now would take the newcomer.
    if (freed && !ShareEvent::MaskPanelLetsTapsThrough() && panel->otherPanelOpen()) {
      panel->view().setActive(false);
      return;
    }
    panel->callback();
  });
}

bool tanchuang::otherPanelOpen() const {
  std::size_t shown = 0;
  for (const Entry& e : nowList_) {
    const tanchuang* p = e.alive.get();
    if (!p) continue;
    ++shown;
    if (p != this && !p->closing_) return true;
  }
  // A name without a shown panel: one is being built (or waits for its delayed appearance).
  return tcNamelist_.size() > shown;
}

bool tanchuang::BackKey(const std::function<void()>& screenBack) {
  if (isADcovering && isADcovering()) return false;
  if (ishaveNowPopup()) {
    // A name pushed without a shown panel (it is still being built) has no top panel to ask.
    tanchuang* top = nowPopup();
    if (!top) return false;
    top->tyback();
    return true;
  }
  if (screenBack) screenBack();
  return static_cast<bool>(screenBack);
}

namespace {

// With high contrast on, a panel's wide buttons (gold, green and blue faces) are drawn as plain
// white faces with a black rim and black labels, as the level screen's keys are.
constexpr const char* kWideButtonHc = "Sprite/key/btn_wide_hc";

bool wideButtonFace(const Image& image) {
  const Sprite* sprite = image.sprite();
  if (!sprite) return false;
  const std::string& name = sprite->name();
  for (std::string_view face : {"btn_gold_wide", "btn_green_wide", "btn_blue_wide"}) {
    if (name.size() >= face.size() && name.compare(name.size() - face.size(), face.size(), face) == 0)
      return true;
  }
  return false;
}

void inkTexts(View& v) {
  if (auto* text = v.getComponent<Text>()) text->setColor(Color{0, 0, 0, 1});
  for (const auto& child : v.children()) inkTexts(*child);
}

// A wide button that cannot be pressed now (a video not loaded yet, a gift for tomorrow) shows a
// grey face of its own, as solid as the live one: its label keeps reading as well as on the live
// face, and the grey says it is off. A see-through face would leave the label on whatever shows
// through.
constexpr const char* kWideButtonOff = "Sprite/key/btn_grey_wide";
constexpr const char* kWideButtonHcOff = "Sprite/key/btn_wide_hc_off";

void wideButtons(View& v, bool contrast) {
  if (auto* image = v.getComponent<Image>(); image && wideButtonFace(*image)) {
    if (contrast) {
      image->setSprite(std::string_view(kWideButtonHc));
      image->setColor(Color{1, 1, 1, 1});
      inkTexts(v);
    }
    if (auto* button = v.getComponent<Button>(); button && button->transition == Button::Transition::ColorTint) {
      button->setDisabledLook(graphicsAssets().sprites().sprite(contrast ? kWideButtonHcOff : kWideButtonOff),
                              Color{1, 1, 1, 1});
    }
    return;
  }
  for (const auto& child : v.children()) wideButtons(*child, contrast);
}

}  // namespace

void tanchuang::onEnable() {
  closing_ = false;
  nowPopup(this);
  wideButtons(view(), statePrefs().getInt("HighContrast", 0) == 1);
}

void tanchuang::onDisable() {
  std::erase_if(nowList_, [this](const Entry& e) { return e.panel == this; });
  if (!clearflag) return;
  auto own = std::find(tcNamelist_.rbegin(), tcNamelist_.rend(), openedAs_);
  if (!openedAs_.empty() && own != tcNamelist_.rend()) {
    tcNamelist_.erase(std::next(own).base());
  } else {
    tcName(nullptr);
  }
  view().destroy();
}

void tanchuang::reset() {
  tcNamelist_.clear();
  nowList_.clear();
  bannerShow = nullptr;
  bannerHeight = nullptr;
  isADcovering = nullptr;
}

}  // namespace lantern
