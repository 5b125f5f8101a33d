#pragma once
// The short notice of an earned achievement: a strip at the top of the screen with the badge and
// its name (template "Prefabs\stats\AchievementNotice"), for kShowSeconds, one at a time, oldest
// first. It never shows over a first-time guide or an ad: while one is up the notices wait.
//
// achievementNotice sits on a persistent view of its own and looks at the queue every frame; the
// strip itself is built on the current screen, so a screen change takes it away (the next one
// comes on the new screen).
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace lantern {

class View;

class achievementNotice : public Component {
 public:
  static constexpr double kShowSeconds = 2.5;
  static constexpr const char* kItem = "Prefabs\\stats\\AchievementNotice";

  // A guide or an ad is up: no notice now.
  static bool blocked();
  // The strip on screen, or null.
  View* showing() const { return strip_.get(); }
  void update() override;

 private:
  void show(const std::string& id);
  Weak<View> strip_;
  double shownAt_ = 0;
};

}  // namespace lantern
