#pragma once
// The achievements: a fixed list, each with its badge picture ("Sprite/stats/badge_<id>"), its
// name, what earns it, and the day it was earned ("Achieved_<id>", a day number) once it is.
// check() looks at every one not yet earned against the statistics (player_stats.h); each newly
// earned one is saved with today's date, reported as the analytics event "Achievement" with its
// id, and queued for the short notice (achievement_notice.h).
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lantern {

struct Achievement {
  std::string id;
  std::string name;         // the text key is "Achv_" + id; this is its English fallback
  std::string description;  // the text key is "AchvDesc_" + id
  std::function<bool()> earned;
};

class Achievements {
 public:
  static const std::vector<Achievement>& all();
  static const Achievement* find(const std::string& id);
  // The day it was earned, or none.
  static std::optional<long> unlockedOn(const std::string& id);
  // Saves and reports every achievement newly earned; returns their ids.
  static std::vector<std::string> check();
  // Earned, waiting for their notice (oldest first); the notice takes them.
  static std::vector<std::string>& pendingNotices();
  static std::string badge(const std::string& id) { return "Sprite/stats/badge_" + id; }
  static std::string nameOf(const Achievement& a);
  static std::string descriptionOf(const Achievement& a);

  static void reset();
};

}  // namespace lantern
