/*
 * Turns a win count into attribution events sent through FlurryManager. ReportWinCount sends the
 * win token for every count, then asks milestoneToken for a second one, which is sent only if it
 * is not empty. The token texts are split or copied once into function statics, and later calls
 * reuse them.
 */
#include "analytics/attribution_report.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <vector>

#include "analytics/flurry_manager.h"
#include "build_config.h"

namespace lantern {

namespace {

// The milestone tokens of the build, in the order of kMilestones (CMake checks their number and
// length when it configures).
const std::vector<std::string>& milestoneTokens() {
  static const std::vector<std::string> tokens = [] {
    std::vector<std::string> list;
    std::string text = LANTERN_ATTRIBUTION_MILESTONE_TOKENS;
    std::size_t start = 0;
    // "ab;cd" gives "ab" (end 2), then "cd" from 3 (end 5, the size); start becomes 6 and the loop
    // ends.
    while (start <= text.size()) {
      const std::size_t end = std::min(text.find(';', start), text.size());
      if (end > start) list.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return list;
  }();
  return tokens;
}

}  // namespace

const std::string& AttributionReport::winToken() {
  static const std::string token = LANTERN_ATTRIBUTION_WIN_TOKEN;
  return token;
}

std::string AttributionReport::milestoneToken(int count) {
  const auto it = std::find(kMilestones.begin(), kMilestones.end(), count);
  if (it == kMilestones.end()) return "";
  const auto index = static_cast<std::size_t>(it - kMilestones.begin());
  const auto& tokens = milestoneTokens();
  // Position links the two lists: count 7 sits at index 3, so it takes the fourth token.
  return index < tokens.size() ? tokens[index] : "";
}

void AttributionReport::ReportWinCount(int count) {
  FlurryManager::sendAttribution(winToken());
  const std::string milestone = milestoneToken(count);
  if (!milestone.empty()) FlurryManager::sendAttribution(milestone);
}

}  // namespace lantern
