#pragma once
// AttributionReport tells the attribution service how far players get: a win event at every first
// completion of a level, and a milestone event at the 1st, 2nd, 4th, 7th, 10th, 15th, 20th, 30th,
// 50th, 80th, 120th, 250th and 500th win. The service knows events by 6-character tokens of its
// own; they are build settings of the deployment (LANTERN_ATTRIBUTION_WIN_TOKEN and
// LANTERN_ATTRIBUTION_MILESTONE_TOKENS, one per milestone in that order).
#include <array>
#include <string>

namespace lantern {

class AttributionReport {
 public:
  static constexpr std::array<int, 13> kMilestones{1, 2, 4, 7, 10, 15, 20, 30, 50, 80, 120, 250, 500};

  // count: the number of the level just finished for the first time.
  static void ReportWinCount(int count);

  static const std::string& winToken();
  // The token of a milestone count; "" for a count that is none.
  static std::string milestoneToken(int count);
};

}  // namespace lantern
