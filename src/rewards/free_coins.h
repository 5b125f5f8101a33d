#pragma once
// The free-coin offers besides level rewards: the gift panel (the starting coins on the first
// launch, and 200 coins on a gift date days ahead), the info panel of the free-coin video while it
// rests, and the reward panel a paid free-coin video opens.
//
//   giftPanl     template type "giftPanl", panel "Prefabs\theme\Theme_GiftPanl"
//   VideoWatch   template type "VideoWatch", panel "Prefabs\theme\Theme_VideoWatch"
//   jilijiangli  template type "jilijiangli", panel "Prefabs\theme\Theme_jianglipanl"
//
// Saved: "GiftDay1_0" (the next gift date, MM/dd/yyyy; absent before the first launch's gift),
// "Freetime" (the end of the video's rest, "yyyy-MM-dd HH:mm:ss"), "IncentiveNum1_0" (free-coin
// videos paid). A date or time that is not one counts as absent (logged).
//
// The gift date moves on when the gift is paid, not when its panel opens: a game closed with the
// panel open offers the same gift again at the next start.
//
// The reward panel's coins are saved with "Freetime" and "IncentiveNum1_0" in the transaction of
// the video's payment, before the panel opens: the panel only shows them.
//
// Timing: gift taken -> the box opens, "x N" fades in (1 s) while it rises, the coins fly and the
// panel closes 2 s later (1.5 s for the plain layout). Reward panel: claim -> coins fly, closes
// 1.5 s later. Closing the gift panel before taking its coins pays them directly; closing the
// reward panel shows its saved coins on the counter at once.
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

class giftPanl : public tanchuang {
 public:
  static constexpr const char* kTemplateName = "GiftPanl";
  static constexpr const char* kDateKey = "GiftDay1_0";
  static constexpr int kReturnCoins = 200;

  // The gift now open is the starting gift.
  static inline bool startcoin = false;

  // Plain layout.
  Button* giftiamge = nullptr;
  Text* gifttext = nullptr;
  // Boxed layout.
  Image* giftboxIm = nullptr;
  Button* giftbox = nullptr;
  Button* getBtn = nullptr;
  std::vector<const Sprite*> imspr;
  Text* jibiText = nullptr;
  CanvasGroup* jibiGroup = nullptr;
  View* coinImgTrans = nullptr;
  View* saoguang_ = nullptr;
  Text* content = nullptr;
  Button* closeButton = nullptr;
  bool isClick = false;

  // Decides whether a gift is due today and opens the panel. True when a panel opened. The home
  // screen calls it first among its start panels.
  static bool giftday();
  // Moves the gift date `NewCelue::giftday` days ahead of today (never back).
  static void genxingGiftday();
  // The coins of the gift now open.
  static int amount();
  // Pays the gift now open (flying out of `from` when animated) and moves the gift date on, in
  // one write.
  static void pay(bool animated, View* from);

  void giftbtn();
  void ThemeGiftBtn();
  void guan();

  void tyback() override;
  void callback() override;
  bool closeFreesScreen() const override { return true; }
  void awake() override;
  void start() override;
  void onDestroy() override;

  static void registerType(ComponentRegistry& registry);

 private:
  Tween ying_;
  Tween liwu_;
};

class VideoWatch : public tanchuang {
 public:
  static constexpr const char* kTemplateName = "VideoWatch";

  Text* content = nullptr;
  Button* jilibtn = nullptr;
  Text* Freet = nullptr;
  View* lizi = nullptr;
  Button* closeButton = nullptr;

  // Opens the panel when the free-coin video may be offered. True when it opened.
  static bool Open();
  // Why no free-coin video can be offered now, in the player's words ("" when one can): the ads
  // are switched off, every video of the offer has been watched, or none has loaded yet.
  static std::string whyNone();

  void watchbtn();
  void guan();

  // Seconds left in the countdown.
  int left() const { return left_; }

  void tyback() override;
  void callback() override;
  void awake() override;
  void start() override;

  static void registerType(ComponentRegistry& registry);

 private:
  void tick();
  std::string offerText() const;
  int left_ = 0;
  std::string running_;
};

class jilijiangli : public tanchuang {
 public:
  static constexpr const char* kTemplateName = "jianglipanl";

  Text* conten1 = nullptr;
  View* coin = nullptr;
  Text* cointext = nullptr;
  Button* btn = nullptr;
  Button* claimAndWatch = nullptr;
  Button* closeButton = nullptr;
  View* lizi = nullptr;
  // The panel body whose height becomes `y` while the rest notice shows.
  View* body = nullptr;
  float y = 0;
  bool iscollect = false;

  // Called by the ad service when a free-coin video has paid.
  static bool Open();

  void getjilicoin();
  void claimAndwatch();
  void backbtn();
  void onRewardSuccess();

  // The coins of this panel (saved when the video paid) have been shown on the counter.
  bool shown() const { return shown_; }

  void tyback() override;
  void callback() override;
  void awake() override;
  void start() override;
  void onDestroy() override;

  static void registerType(ComponentRegistry& registry);

 private:
  void back();
  void startPulse(double delay);
  Tween pulse_;
  std::uint64_t onSuccess_ = 0;
  bool shown_ = false;
};

// The free-coin panels' and buttons' component types.
void registerOfferComponents(ComponentRegistry& registry);

}  // namespace lantern
