#pragma once
// The guides' texts come from the localised files: "{0}", "{1}", ... stand for the arguments in
// order. Written by translators, so any other brace is kept as it is and a placeholder without an
// argument stays visible rather than failing.
#include <string>
#include <vector>

namespace lantern {

inline std::string fillPlaceholders(std::string text, const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string mark = "{";
    mark += std::to_string(i);
    mark += '}';
    for (std::size_t at = 0; (at = text.find(mark, at)) != std::string::npos;
         at += args[i].size()) {
      text.replace(at, mark.size(), args[i]);
    }
  }
  return text;
}

}  // namespace lantern
