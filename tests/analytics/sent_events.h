#pragma once
// The analytics events a test made, as short lines that read well in a failure:
//   "Video VideoType=Click", "FullAdsShow", "attribution wincnt".
#include <string>
#include <vector>

#include "analytics/flurry_manager.h"

namespace lantern {

inline std::string sentLine(const SentEvent& e) {
  std::string line = e.kind == AnalyticsKind::Attribution ? "attribution " + e.name : e.name;
  if (!e.key.empty()) line += " " + e.key + "=" + e.value;
  return line;
}

// Every event sent since the last reset, or only those whose line starts with `prefix`.
inline std::vector<std::string> sentLines(const std::string& prefix = "") {
  std::vector<std::string> lines;
  for (const SentEvent& e : FlurryManager::sent()) {
    std::string line = sentLine(e);
    if (line.rfind(prefix, 0) == 0) lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace lantern
