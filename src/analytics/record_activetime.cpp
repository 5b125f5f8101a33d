#include "analytics/record_activetime.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/store/preferences.h"
#include "platform/ui/component_registry.h"
#include "state/share_class.h"
#include "state/state_prefs.h"

namespace lantern {

void RecordActivetime::awake() {
  // A saved value of another type, or a negative one, starts the count again from 0.
  totaltime = std::max(0, savedInt(kKey).value_or(0));
  mark_ = engine().now();
  running_ = true;
}

void RecordActivetime::count() {
  // The clock now, not the last frame's time: a resume arrives before the frame that follows the
  // time away, and that time must not be counted.
  const double now = engine().now();
  if (running_ && ShareClass::language == E_Language::English) {
    carry_ += std::max(0.0, now - mark_);
    const double whole = std::floor(carry_);
    carry_ -= whole;
    totaltime = countUp(totaltime, static_cast<int>(std::min(whole, 2.0e9)));
  }
  mark_ = now;
}

int RecordActivetime::current() {
  count();
  return totaltime;
}

void RecordActivetime::onApplicationPause(bool paused) {
  if (paused) {
    count();
    running_ = false;
    save();
  } else {
    mark_ = engine().now();
    running_ = true;
  }
}

void RecordActivetime::onDestroy() {
  count();
  save();
}

void RecordActivetime::save() { statePrefs().setInt(kKey, totaltime); }

void registerAnalyticsComponents(ComponentRegistry& registry) {
  registry.add<RecordActivetime>("RecordActivetime");
}

}  // namespace lantern
