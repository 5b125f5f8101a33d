#pragma once
// RecordActivetime counts the seconds a player spends in the game, for the analytics reports, in
// "ActiveTime1_0". It sits on a screen's view and lives with that screen: created, it reads the
// saved total; every whole second of play in English adds one; the total is saved when the app
// goes to the background and when the screen goes away. Time in the background is not counted.
//
// The seconds are counted from the game clock at those moments rather than by a timer that ticks
// every second: the same total, without waking a game at rest once a second.
#include "platform/core/component.h"

namespace lantern {

class ComponentRegistry;

class RecordActivetime : public Component {
 public:
  static constexpr const char* kKey = "ActiveTime1_0";

  void awake() override;
  void onApplicationPause(bool paused) override;
  void onDestroy() override;

  // The saved total as read at creation plus what was counted since (see current()).
  int totaltime = 0;
  // Counts the time up to now into totaltime and returns it.
  int current();

 private:
  void count();
  void save();
  double mark_ = 0;   // game time counted up to
  double carry_ = 0;  // the part of a second not yet added
  bool running_ = false;
};

// Lets templates name RecordActivetime.
void registerAnalyticsComponents(ComponentRegistry& registry);

}  // namespace lantern
