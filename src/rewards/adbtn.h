#pragma once
// The free-coin video button of the play screens (Adbtn: the offer; Diamondbtn: its look).
//
// The offer: `chelue::freecoin` coins for a rewarded video, at most `chelue::freenumb` videos in
// all ("IncentiveNum1_0"), each followed by `chelue::freetime` minutes of rest ("Freetime"). The
// button shows while a video is loaded and the limit is not reached; while the offer rests it
// counts down "mm:ss" and a tap opens the info panel VideoWatch; when ready it reads "    +N" and
// a tap starts the video. A paid video opens the reward panel jilijiangli (through the ad service).
//
// A rest end further ahead than the rest itself (the clock was set back) hides the button; more
// than 4 hours ahead it is reset to a normal rest from now. A "Freetime" that is not a time counts
// as absent.
//
// Template type "Adbtn" on a view that stays active (its check runs every 2 s while the button is
// hidden); fields "button" (the view shown and hidden), "timetext", "Coinicon", "dia" (the
// Diamondbtn), "ps" (a particle view, optional).
#include <functional>
#include <cstdint>

#include "platform/anim/tween.h"
#include "platform/core/component.h"
#include "platform/ui/pointer_events.h"

namespace lantern {

class Button;
class ComponentRegistry;
class Image;
class Text;
class View;

class Diamondbtn : public Component, public PointerHandler {
 public:
  Image* AdIconimg = nullptr;
  Image* Diamondbtnim = nullptr;
  View* lizi = nullptr;
  View* guan = nullptr;
  float startX = -60, endX = 60;
  double delay = 2.0;
  double finishtime = 0.6;
  double scaletime = 0.1;

  bool enable() const { return enable_; }
  void enable(bool on);
  // Pointer down / up: the pressed look, the resting look.
  void Down();
  void Up();
  // The look now: 0 resting, 1 pressed, 2 disabled.
  int state() const { return state_; }

  void onPointerDown(const PointerEvent&) override { Down(); }
  void onPointerUp(const PointerEvent&) override { Up(); }

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void setState(int s);
  void applyMask(bool shown);
  void playAnimation();
  void pauseAnimation();
  bool enable_ = true;
  int state_ = 0;
  Sequence myse_;
  std::uint64_t onMask_ = 0;
};

class Adbtn : public Component {
 public:
  static constexpr double kCheckSeconds = 2.0;
  static constexpr double kResetBeyondSeconds = 4 * 3600.0;

  // Seconds of rest left at the last check (0 when none).
  static inline int jilitime = 0;
  // A swipe is under way on the wheel (the level screen installs it); taps are ignored then.
  static inline std::function<bool()> swipeInProgress;

  View* button = nullptr;
  Text* timetext = nullptr;
  View* Coinicon = nullptr;
  Diamondbtn* dia = nullptr;
  View* ps = nullptr;
  Button* tap = nullptr;

  // Whether the offer may be shown now; sets jilitime (and repairs a rest end far ahead).
  static bool AboutJili();

  // The button's tap.
  void jili();
  // Shows or hides the button by AboutJili().
  void jianc();

  // The offer is ready (the reward label shows); seconds left of the running countdown.
  bool adzt() const { return ad_; }
  void adzt(bool ready);
  int time() const { return time_; }

  void awake() override;
  void onDestroy() override;
  void onApplicationPause(bool paused) override;

 private:
  void startCountdown();
  void tick();
  bool ad_ = false;
  int time_ = 0;
  bool shown_ = false;
  std::uint64_t onAdbtn_ = 0;
  std::uint64_t onMask_ = 0;
};

}  // namespace lantern
