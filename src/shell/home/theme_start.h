#pragma once
// The home screen "Start_0": the logo, the play button, three side buttons, the notice of newly
// released levels, the day's start-up panels and the back key's quit confirmation. It starts
// loading the level screen "Game_0" in the background as soon as it is up, so Play switches at
// once.
//
// Theme_start is its controller (template type "Theme_start"). What later features add plugs in
// here without touching this screen:
//   - addDayPanel(order, name, open): the day's panels tried on arrival, lowest order first; the
//     first whose open() returns true (it opened a panel) ends the round. The level-complete
//     notice (finishtishi) is order 100; the start gift belongs before it.
//   - sideButtons["settings" | "daily" | "bible"]: a side button is shown only while an action for
//     its name is set (a button without its panel would be dead).
//   - openBible: what Play does once every level is finished (the chapter browser); unset, Play
//     opens the level screen, which shows the last level.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"

namespace lantern {

class Button;
class ComponentRegistry;
class Image;
class ParticleEffect;
class Text;
class View;

class Theme_start : public Component {
 public:
  static constexpr const char* kLevelScreen = "Game_0";
  // The level screen's background load starts this long after the home screen's first frame.
  static constexpr double kPreloadDelay = 0.02;
  // Play while panels still load: the loading picture for at least this long.
  static constexpr double kLoadingMinSeconds = 1.0;
  // The side buttons' resting places (anchored x) and their slide.
  static constexpr float kSideButtonX[3] = {0, 91, -91};
  static constexpr double kSideSlideSeconds = 0.3;
  static constexpr int kDayPanelFinishNotice = 100;

  // ---- fields set by the template ----
  View* MaskPanel = nullptr;
  View* Logo = nullptr;
  ParticleEffect* logoPs = nullptr;
  ParticleEffect* specialLiziPs = nullptr;
  View* playbtn = nullptr;
  Text* PlayBtnText = nullptr;
  std::vector<View*> UIBtn;
  // Buttons that stay where the template puts them (the statistics), each calling the side-button
  // action of its name and shown only while there is one.
  std::vector<View*> extraButtons;
  View* loadingImg = nullptr;
  View* panel = nullptr;
  // The notice of newly released levels and its button (playNewLevel).
  View* newLevels = nullptr;
  Button* newLevelsButton = nullptr;

  static inline Weak<Theme_start> single;

  // ---- plug points (wiring; kept across runs) ----
  struct DayPanel {
    int order = 0;
    std::string name;
    std::function<bool()> open;
  };
  static void addDayPanel(int order, std::string name, std::function<bool()> open);
  static void removeDayPanel(std::string_view name);
  static const std::vector<DayPanel>& dayPanels();
  static inline std::map<std::string, std::function<void()>, std::less<>> sideButtons;
  // A side button's child "dot" shows while its name's answer here is true (the daily puzzle not
  // yet solved today); without an answer the dot stays hidden.
  static inline std::map<std::string, std::function<bool()>, std::less<>> sideButtonDots;
  // A button with an answer here shows only while it is true (the day's sign-in not yet taken);
  // it is asked again when the screen comes up and after each press.
  static inline std::map<std::string, std::function<bool()>, std::less<>> sideButtonShown;
  static inline std::function<bool()> openBible;
  // Runs before the level screen takes over (what it needs that is still being read).
  static inline std::function<void()> beforeLevel;

  // ---- button handlers ----
  void play();
  // Switches to the level screen whatever it will play (Play, and the daily puzzle once its mode
  // is set); a second call while switching does nothing.
  void openLevelScreen();
  void playNewLevel();
  void setbtn();

  void languageChange();
  // The play button's face and the ink of its label: the language's pictures, or with high
  // contrast the white face inside a black rim with a black label, as on the panels.
  void playLook();
  void OnBannerLoaded();
  // The back key with no panel open.
  void backAction();

  // What happened on this visit, for the scenario and tests.
  const std::string& arrivalPanel() const { return arrivalPanel_; }
  bool levelRequested() const { return levelRequested_; }
  bool preloadStarted() const { return preloadStarted_; }

  // The new-levels notice is due: levels were released after the player had finished every one
  // before them, and the notice has not been shown for this release.
  static bool newLevelsDue();

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

  static void registerType(ComponentRegistry& registry);

 private:
  Routine preloadLevel();
  Routine buttonShow();
  Routine waitForPanelsThenSwitch();
  void switchToLevel();
  void raisePanel(float height);
  void openDayPanels();

  std::string arrivalPanel_;
  bool levelRequested_ = false;
  bool preloadStarted_ = false;
  bool switching_ = false;
  SubscriptionId languageSub_ = 0;
  SubscriptionId maskSub_ = 0;
  SubscriptionId bannerSub_ = 0;
  SubscriptionId lookSub_ = 0;
  Color labelInk_{};
  Vec2 faceSink_{};
  bool labelInkKept_ = false;
};

}  // namespace lantern
