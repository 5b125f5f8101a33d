#pragma once
// The daily sign-in gift (Daily: the due check; box7day: the panel with its strip of seven days).
//
// Once per calendar day the level-complete panel, as it closes, may open the sign-in panel. The
// strip shows seven days with their amounts; the day to sign is always the first one (the panel
// counts no run of days), so every sign-in pays 30 coins, or 60 when the player doubles them with
// a rewarded video. Days 2 to 7 are shown with their amounts and cannot be signed.
//
// Daily::dailytype: whole days since "SignInDate" (1 when it is missing or not a date), -1
// before the start-up check, 0 once the panel opened today (or a gift date of the gift panel came).
//
// The panel (template type "box7day", panel "Prefabs\theme\Theme_box7"): unsigned (the sign
// button works, no close button, day taps ignored) -> signed (coins flying; the video offered, or
// the after-sign step in 2.8 s) -> closable (close button, day taps select days) -> closed.
//
// Timing (engine time):
//   sign          the amount fades in over 1 s while it rises; the day's check mark grows in 0.3 s;
//                 the coins leave the gift box 0.3 s later
//   with a video  0.2 s later the sign button shrinks (0.3 s); the video button and the sign
//                 button grow back (0.3 s) and the video button pulses; the close button shows
//                 2.8 s after signing all the same (the player need not watch to leave)
//   no video      the after-sign step 2.8 s after signing
//   video paid    the doubled coins leave 0.1 s later; the after-sign step 2.2 s later
//   video closed  the close button shows at once; when no reward follows within
//                 kRewardGraceSeconds the player is told the coins were not doubled, and the video
//                 is offered again (now, or as soon as the next one has loaded)
//   no answer     when neither the reward nor the video's closing arrives, the close button shows
//                 once no video is on screen kNoAnswerSeconds after the tap (the player can always
//                 leave the panel)
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/anim/tween.h"
#include "shell/tanchuang.h"

namespace lantern {

class Button;
class CanvasGroup;
class ComponentRegistry;
class Image;
class Sprite;
class Text;
class View;

class Daily {
 public:
  static constexpr const char* kTemplateName = "box7";
  static constexpr const char* kDateKey = "SignInDate";

  static inline int dailytype = -1;
  // "box7" once the panel is due.
  static inline std::string name;

  // Computes dailytype from "SignInDate" and today; when due, keeps the panel's template loaded.
  static void isdadly();
  static void load();
  // Opens the panel: dailytype 0, today saved as "SignInDate". True when a panel opened.
  static bool Open();
  // The level-complete panel's rule as it closes: due, no panel open, no rating request pending,
  // and the install is a day old or more than 3 levels are finished. True when it opened.
  static bool openAfterLevel();

  static void reset();
};

class box7day : public tanchuang {
 public:
  static constexpr std::array<int, 7> arr = {30, 40, 50, 60, 70, 90, 120};
  static constexpr double kNoAnswerSeconds = 6.0;
  // After signing, the close button (with no video: the after-sign step) follows this late.
  static constexpr double kCloseSeconds = 2.8;
  // A video's closing comes before its reward: this long after it, no reward means closed early.
  static constexpr double kRewardGraceSeconds = 0.5;

  int num = 0;
  int now = 0;
  int signtype = 0;
  int doubleBonusCoins = 0;
  bool sflag = true;
  std::vector<std::string> contentarr;

  Button* signbtn = nullptr;
  Text* signtext = nullptr;
  View* saobtn = nullptr;
  Button* DoubleRewardVideoBtn = nullptr;
  Button* guanbtn = nullptr;
  Image* giftboxIm = nullptr;
  Image* giftIm = nullptr;
  Image* zhiShiIm = nullptr;
  float zhishiy = 0;
  Text* coinstext = nullptr;
  CanvasGroup* coinsGroup = nullptr;
  Text* Daytext = nullptr;
  Text* giftTishi = nullptr;
  View* beijiguang = nullptr;
  // Parent of the cells "day1" ... "day7" ("day panl").
  View* daypanl = nullptr;
  Image* line = nullptr;
  std::vector<const Sprite*> imspr;

  void sign();
  void daybtn(int n);
  void watchRewardVideo();
  void guan();
  void AfterSign();
  void bonusVideoSuccess();
  void bonusVideoDismiss();
  // A rewarded video has loaded (ShareEvent::RewardVideoOnSccess).
  void videoLoaded();
  // The doubling has been paid.
  bool doublePaid() const { return doublePaid_; }

  // The close button is shown (the panel can be closed).
  bool closable() const;
  // The day cell i (0 ... 6), or null.
  View* cell(int i) const;

  void tyback() override;
  void callback() override;
  bool closeFreesScreen() const override { return true; }
  void awake() override;
  void start() override;
  void onDestroy() override;

  static void registerType(ComponentRegistry& registry);

 private:
  void init();
  void zhishiPosition(int n);
  void giftpanldong(int n, double delay);
  void setCointext(int n);
  void DayIszhank(bool flag, int n);
  void cellSprite(int i, bool enlarged);
  std::string daystr() const;
  std::string caption(int i, bool blank) const;
  void setSprite(Image* image, int index) const;
  // A day cell's picture (an imspr index) with the ink of its texts to match.
  void paintCell(View* c, int index) const;
  static std::string openLabel();
  void showClose();
  Routine answerGuard(int generation);
  void closedEarly();
  void offerDoubleAgain();
  void tell(const char* key, const char* fallback);

  Tween liwu_;
  Tween videoPulse_;
  std::uint64_t onReward_ = 0;
  std::uint64_t onDismiss_ = 0;
  std::uint64_t onLoaded_ = 0;
  int videoGeneration_ = 0;
  bool doublePaid_ = false;
  bool waitingForVideo_ = false;
};

}  // namespace lantern
