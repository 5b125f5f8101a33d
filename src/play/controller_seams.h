#pragma once
// What the level controller calls in parts of the game that are not built yet: the reminders'
// word and the analytics reports. Each one does what can honestly be done without its part — it
// remembers what it was asked, so the controller's flow is real and testable — and nothing more.
// None of them invents a result.
#include <optional>
#include <string>
#include <vector>

namespace lantern {

// Local reminders (tuisong: push notification): the word a reminder may mention.
class tuisong {
 public:
  static inline std::optional<std::string> tui_word;
};

// Analytics (statistics reporter) and attribution reports of a first completion.
class StasticsReporter {
 public:
  // The level-complete reports of level index `level`.
  static void levelComplete(int level);
  // Win count to the attribution service (level number).
  static void attributionWin(int wins);
  // The bonus panel's plain reward was collected / a rewarded video was asked for (entry 0); Next
  // on the level-complete panel.
  static void ReportNewRewardVideoEntryBonusWordReport(int entry) { bonusRewards.push_back(entry); }
  static void reportVideo(int entry) { videos.push_back(entry); }
  static void ReportNewRewardVideoEntryLevelPassReport(int entry) { passes.push_back(entry); }
  static inline std::vector<int> bonusRewards;
  static inline std::vector<int> completions;
  static inline std::vector<int> wins;
  static inline std::vector<int> videos;
  static inline std::vector<int> passes;
};

// Back to the start of the process (the engine's reset runs it).
void resetControllerSeams();

}  // namespace lantern
