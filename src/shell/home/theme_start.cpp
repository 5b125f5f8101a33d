/*
 * Runs the home screen from its entrance animation to the handover to the level screen. awake
 * wires the buttons and shared events and shrinks the logo and play button to nothing; start then
 * launches the background load and the entrance, and offers the day panels. A press of Play goes
 * through openLevelScreen, which waits for a busy panel preloader and ends in switchToLevel.
 * levelRequested_ and preloadStarted_ join that path to preloadLevel, so the press and the load
 * may come in either order. Side buttons and day panels come from static registries, which outlive
 * a single visit.
 */
#include "shell/home/theme_start.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>

#include "ads/ad.h"
#include "shell/splash.h"
#include "aids/finishtishi.h"
#include "platform/anim/view_tweens.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/device/process.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/graphics_assets.h"
#include "platform/gfx/particle_effect.h"
#include "platform/gfx/text.h"
#include "platform/platform.h"
#include "platform/store/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/component_registry.h"
#include "platform/ui/input.h"
#include "platform/ui/screens.h"
#include "shell/bgm_controller.h"
#include "shell/home/theme_hezi_anim.h"
#include "shell/home_screen.h"
#include "shell/language_service.h"
#include "shell/my_sprite.h"
#include "shell/play_sound.h"
#include "shell/pre_loading.h"
#include "shell/quit_panl.h"
#include "shell/tanchuang.h"
#include "state/generalfunction.h"
#include "state/share_class.h"
#include "state/share_event.h"
#include "state/state_prefs.h"

namespace lantern {

namespace {

constexpr const char* kNoticedKey = "NewLevelsNoticed";
constexpr const char* kBeforeKey = "BeforeExtandMaxEnglishLevels";
// The banner rule of the home screen: it shows the banner itself only past the first levels.
constexpr int kBannerFromLevel = 3;

// Built on first use, so entries can be added before any home screen exists. The finish notice is
// already in the list when the first caller sees it.
std::vector<Theme_start::DayPanel>& dayPanelList() {
  static std::vector<Theme_start::DayPanel> list = [] {
    std::vector<Theme_start::DayPanel> l;
    // The notice after the last level of the game, when its Next brought the player here.
    l.push_back({Theme_start::kDayPanelFinishNotice, "finishtishi", [] { return finishtishi::open(); }});
    return l;
  }();
  return list;
}

}  // namespace

// The old entry of the same name goes first, so registering twice replaces instead of doubling.
// upper_bound puts a new entry behind those of equal order: with 50, 100 and 100 in the list,
// another 100 goes last and a 70 goes second.
void Theme_start::addDayPanel(int order, std::string name, std::function<bool()> open) {
  removeDayPanel(name);
  auto& list = dayPanelList();
  auto at = std::upper_bound(list.begin(), list.end(), order,
                             [](int o, const DayPanel& p) { return o < p.order; });
  list.insert(at, DayPanel{order, std::move(name), std::move(open)});
}

void Theme_start::removeDayPanel(std::string_view name) {
  std::erase_if(dayPanelList(), [&](const DayPanel& p) { return p.name == name; });
}

const std::vector<Theme_start::DayPanel>& Theme_start::dayPanels() { return dayPanelList(); }

// Due when the finished count has reached the old maximum and the game now has more levels. With
// an old maximum of 500 and 600 levels now, 500 finished gives true and 499 gives false. The
// noticed key counts by its presence, whatever its value; without a stored old maximum there is
// nothing to compare.
bool Theme_start::newLevelsDue() {
  Preferences& prefs = statePrefs();
  if (prefs.hasKey(kNoticedKey) || !prefs.hasKey(kBeforeKey)) return false;
  const int before = prefs.getInt(kBeforeKey);
  const int max = ShareClass::MaxLevel();
  return before > 0 && max > before && prefs.getInt(ShareClass::FINISHNUM()) >= before;
}

void Theme_start::awake() {
  single.reset(this);
  ShareClass::MaskPanel(MaskPanel);
  ShareClass::level = -1;
  HomeScreen::built = true;
  MySprite::initScenSprite("theme_shou");
  // The events are static and can fire after this screen is gone, so their handlers hold a weak
  // handle and check it.
  Weak<Theme_start> self(this);
  languageSub_ = ShareEvent::changeEvent.subscribe([self] {
    if (auto* s = self.get()) s->languageChange();
  });
  maskSub_ = ShareEvent::MaskPanelEvent.subscribe([self](bool up) {
    auto* s = self.get();
    if (s && s->logoPs) s->logoPs->view().setActive(!up);
  });
  bannerSub_ = ShareEvent::OnBannerLoaded.subscribe([self] {
    if (auto* s = self.get()) s->OnBannerLoaded();
  });
  lookSub_ = ShareEvent::lookEvent.subscribe([self] {
    if (auto* s = self.get()) s->playLook();
  });
  // The buttons are this screen's own views, so they never outlive it.
  if (playbtn) {
    if (auto* b = playbtn->getComponent<Button>()) b->onClick.subscribe([this] { play(); });
  }
  if (newLevelsButton) newLevelsButton->onClick.subscribe([this] { playNewLevel(); });
  // At most three of UIBtn are wired, matching the three resting places in kSideButtonX;
  // extraButtons has no such limit.
  std::vector<View*> buttons(UIBtn.begin(), UIBtn.begin() + std::min<std::size_t>(UIBtn.size(), 3));
  buttons.insert(buttons.end(), extraButtons.begin(), extraButtons.end());
  auto shown = [](const std::string& name) {
    // A button whose panel is not in this build stays hidden.
    const auto it = sideButtons.find(name);
    if (it == sideButtons.end() || !it->second) return false;
    const auto s = sideButtonShown.find(name);
    return s == sideButtonShown.end() || !s->second || s->second();
  };
  for (View* button : buttons) {
    if (!button) continue;
    const std::string name = button->name();
    if (auto* b = button->getComponent<Button>()) {
      Weak<View> self(button);
      // The action is looked up by name at each press, so one that was replaced or removed since
      // awake is respected. The action may also destroy the button, hence the weak handle before
      // its visibility is asked again.
      b->onClick.subscribe([name, self, shown] {
        auto it = sideButtons.find(name);
        if (it == sideButtons.end() || !it->second) return;
        PlaySound::Psound.playsound(0);
        it->second();
        if (View* v = self.get()) v->setActive(shown(name));
      });
    }
    button->setActive(shown(name));
    // The dot's answer is asked once here; a press refreshes the button's visibility but not its
    // dot.
    if (View* dot = button->find("dot")) {
      const auto d = sideButtonDots.find(name);
      dot->setActive(d != sideButtonDots.end() && d->second && d->second());
    }
  }
  if (loadingImg) loadingImg->setActive(false);
  // Zero scale hides both until buttonShow grows them to full size.
  if (Logo) Logo->rect().setLocalScale({0, 0, 1});
  if (playbtn) playbtn->rect().setLocalScale({0, 0, 1});
}

void Theme_start::start() {
  BgmController::Stop();
  startRoutine(preloadLevel());
  if (specialLiziPs) specialLiziPs->play();
  startRoutine(buttonShow());
  // Called directly as well, since the banner may have loaded before awake subscribed to its
  // event.
  OnBannerLoaded();
  languageChange();
  if (newLevels) {
    const bool due = newLevelsDue();
    newLevels->setActive(due);
    if (due) {
      // Written only after newLevelsDue() was read, because the key's presence makes that answer
      // false from then on.
      statePrefs().setInt(kNoticedKey, 1);
      spdlog::info("[Theme_start]: new levels released: {} to {}",
                   statePrefs().getInt(kBeforeKey) + 1, ShareClass::MaxLevel());
    }
  }
  openDayPanels();
}

// Tries the panels in list order and stops at the first that opens, so at most one greets the
// player per arrival. An entry with an empty open is passed over.
void Theme_start::openDayPanels() {
  // A copy: a panel's open() may register or remove entries.
  const std::vector<DayPanel> panels = dayPanelList();
  for (const DayPanel& p : panels) {
    if (p.open && p.open()) {
      arrivalPanel_ = p.name;
      spdlog::info("[Theme_start]: day panel \"{}\" opened", p.name);
      return;
    }
  }
}

void Theme_start::onDestroy() {
  ShareEvent::changeEvent.unsubscribe(languageSub_);
  ShareEvent::MaskPanelEvent.unsubscribe(maskSub_);
  ShareEvent::OnBannerLoaded.unsubscribe(bannerSub_);
  ShareEvent::lookEvent.unsubscribe(lookSub_);
  // Cleared only if it still points here: another home screen may have taken the handle in its own
  // awake.
  if (single.get() == this) single.reset();
}

Routine Theme_start::preloadLevel() {
  co_await seconds(kPreloadDelay);
  ScreenManager* screens = platform().screens;
  if (!screens) co_return;
  // Play pressed in the first moments allows the activation before the load begins.
  if (levelRequested_ && beforeLevel) beforeLevel();
  // The second argument is true while Play has not been pressed, which holds the loaded screen
  // back until switchToLevel allows its activation.
  screens->loadAsync(kLevelScreen, !levelRequested_);
  preloadStarted_ = true;
}

// The logo grows from 0.2 s to 0.7 s and the play button from 0.4 s to 1.0 s. The side buttons
// slide once the play button has finished, so they rest at about 1.3 s; without a play button they
// don't slide.
Routine Theme_start::buttonShow() {
  co_await seconds(0.2);
  if (Logo) tweenScale(*Logo, 1.0f, 0.5).setEase(Ease::OutBack);
  co_await seconds(0.2);
  if (!playbtn) co_return;
  tweenScale(*playbtn, 1.0f, 0.6).setEase(Ease::OutBack).onComplete([this] {
    for (std::size_t i = 0; i < UIBtn.size() && i < 3; ++i) {
      if (View* b = UIBtn[i]) tweenAnchorPosX(*b, kSideButtonX[i], kSideSlideSeconds);
    }
  });
}

void Theme_start::languageChange() {
  // The word is a label on the button's face, in the serif of every other button, so it is
  // translated with the texts; the pictures are the face alone.
  if (PlayBtnText) {
    PlayBtnText->setText(LanguageService::Instance().GetStringByKey("PLAY", "Play"));
    PlayBtnText->view().setActive(true);
  }
  playLook();
}

void Theme_start::playLook() {
  auto* button = playbtn ? playbtn->getComponent<Button>() : nullptr;
  // The template's ink and press offset are kept on the first call, before anything below
  // overwrites them. Read later, they could be the high-contrast black and zero offset, and
  // switching contrast off would not bring the old look back.
  if (!labelInkKept_) {
    if (PlayBtnText) labelInk_ = PlayBtnText->color();
    if (button) faceSink_ = button->pressedOffset;
    labelInkKept_ = true;
  }
  const bool contrast = statePrefs().getInt("HighContrast", 0) == 1;
  // The language's number picks the picture pair: index 2 gives "shouye-play2-0" for the normal
  // face and "shouye-play2-1" for the pressed one.
  const int index = static_cast<int>(ShareClass::language);
  const Sprite* normal = MySprite::GetLanguesprite(fmt::format("shouye-play{0}-0", index));
  const Sprite* pressed = MySprite::GetLanguesprite(fmt::format("shouye-play{0}-1", index));
  if (contrast) {
    normal = graphicsAssets().sprites().sprite("Sprite/key/btn_wide_hc");
    pressed = graphicsAssets().sprites().sprite("Sprite/key/btn_wide_hc_off");
  }
  if (PlayBtnText) PlayBtnText->setColor(contrast ? Color{0, 0, 0, 1} : labelInk_);
  if (!playbtn) return;
  auto* image = playbtn->getComponent<Image>();
  // The face is changed in the button's resting look, which then keeps it as its own.
  const bool resting = !button || button->look() == Button::Look::Normal;
  if (image && normal && resting) image->setSprite(normal);
  if (button) {
    button->pressedSprite = pressed;
    button->disabledSprite = pressed;
    // The language's pressed face sinks and carries the label with it; the high-contrast one
    // only turns grey where it is.
    button->pressedOffset = contrast ? Vec2{} : faceSink_;
  }
}

// The height is set, not added, so repeated calls with the same banner height leave the panel
// where it is. Zero or less changes nothing.
void Theme_start::raisePanel(float height) {
  if (!panel || height <= 0) return;
  const Vec2 min = panel->rect().offsetMin();
  panel->rect().setOffsetMin({min.x, height});
}

// A banner already showing just needs room. Otherwise the guide key must exist and the current
// level be past 3, so level 3 returns and level 4 goes on to ask for the banner. The answer can
// arrive after the screen has closed, hence the weak handle.
void Theme_start::OnBannerLoaded() {
  if (AD::bannerShow) {
    raisePanel(AD::ad.GetSuggestBannerAdHeight());
    return;
  }
  Preferences& prefs = statePrefs();
  if (!prefs.hasKey("PlayGuide") || prefs.getInt(ShareClass::NOWL()) <= kBannerFromLevel) return;
  Weak<Theme_start> self(this);
  AD::ad.IsBannerLoadCo([self](bool loaded) {
    Theme_start* s = self.get();
    if (!s || !loaded) return;
    s->raisePanel(AD::ad.GetSuggestBannerAdHeight());
    AD::ad.SetBannerViewState(true);
  });
}

void Theme_start::play() {
  PlaySound::Psound.playsound(0);
  if (switching_) return;
  // openBible can decline by returning false; Play then goes on to the level screen.
  if (Generalfunction::isFinishPlay() && openBible && openBible()) return;
  openLevelScreen();
}

void Theme_start::openLevelScreen() {
  if (switching_) return;
  switching_ = true;
  // Set before the preloader check, so a preloadLevel that has not yet begun its load sees the
  // request.
  levelRequested_ = true;
  // The start-up figures time the switch from here.
  spdlog::info("[Theme_start]: play pressed after {} ms", msSinceProcessStart());
  // No preloader at all counts as finished loading.
  PreLoading* preloader = PreLoading::existing();
  if (!preloader || preloader->isLoadOver()) {
    switchToLevel();
    return;
  }
  if (loadingImg) loadingImg->setActive(true);
  if (specialLiziPs) specialLiziPs->view().setActive(false);
  startRoutine(waitForPanelsThenSwitch());
}

// Both waits must end: panels ready after 0.3 s still give a switch at 1.0 s, panels ready after
// 2.5 s one at about 2.5 s.
Routine Theme_start::waitForPanelsThenSwitch() {
  co_await seconds(kLoadingMinSeconds);
  co_await until([] {
    PreLoading* p = PreLoading::existing();
    return !p || p->isLoadOver();
  });
  switchToLevel();
}

// Returning early loses nothing: levelRequested_ is already set, so preloadLevel itself runs
// beforeLevel and starts the load without holding it.
void Theme_start::switchToLevel() {
  // Before the background load has begun, it begins with its activation allowed.
  if (!preloadStarted_) return;
  ScreenManager* screens = platform().screens;
  if (!screens) return;
  // Must come before either branch, since both let the level screen take over.
  if (beforeLevel) beforeLevel();
  if (screens->isLoading()) {
    screens->allowActivation();
  } else {
    // The background load failed (logged): build the level screen at once.
    screens->load(kLevelScreen);
  }
}

// The current level is stored before play(), which may start the switch at once. With an old
// maximum of 500 it becomes 500.
void Theme_start::playNewLevel() {
  Preferences& prefs = statePrefs();
  prefs.setInt(ShareClass::NOWL(), prefs.getInt(kBeforeKey));
  play();
}

// Runs the registered settings action directly, without the click sound or the visibility check of
// the side button's own handler. With no action set it does nothing.
void Theme_start::setbtn() {
  auto it = sideButtons.find("settings");
  if (it != sideButtons.end() && it->second) it->second();
}

void Theme_start::backAction() {
  quitPanl::open();
}

// The back key is ignored while a finger is on the screen or an ad covers it. Otherwise tanchuang
// gets it first, with this screen's quit panel as the fallback.
void Theme_start::update() {
  InputSystem* input = platform().input;
  if (!input || !input->backKeyDown() || input->touchCount() != 0) return;
  if (AD::isADcovering) return;
  tanchuang::BackKey([this] { backAction(); });
}

void Theme_start::registerType(ComponentRegistry& registry) {
  // The strings are the names templates use, so renaming a member must leave its string as it is.
  registry.add<Theme_start>("Theme_start")
      .field("MaskPanel", &Theme_start::MaskPanel)
      .field("Logo", &Theme_start::Logo)
      .field("logoPs", &Theme_start::logoPs)
      .field("specialLiziPs", &Theme_start::specialLiziPs)
      .field("playbtn", &Theme_start::playbtn)
      .field("PlayBtnText", &Theme_start::PlayBtnText)
      .field("UIBtn", &Theme_start::UIBtn)
      .field("extraButtons", &Theme_start::extraButtons)
      .field("loadingImg", &Theme_start::loadingImg)
      .field("panel", &Theme_start::panel)
      .field("newLevels", &Theme_start::newLevels)
      .field("newLevelsButton", &Theme_start::newLevelsButton);
}

}  // namespace lantern
