/*
 * Cuts text into views without copying, so the source must outlive the lines and fields.
 */
#include "state/text_lines.h"

namespace lantern {

std::vector<NumberedLine> nonEmptyLines(std::string_view text) {
  std::vector<NumberedLine> out;
  int number = 1;
  std::size_t start = 0;
  const std::size_t n = text.size();
  std::size_t i = 0;
  // Includes n, so a last line without a line break is still stored.
  while (i <= n) {
    if (i == n || text[i] == '\r' || text[i] == '\n') {
      if (i > start) out.push_back({text.substr(start, i - start), number});
      if (i == n) break;
      // "\r\n" is one line break; any other \r or \n is one of its own.
      if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
      ++number;
      start = i + 1;
    }
    ++i;
  }
  return out;
}

std::string_view firstField(std::string_view line) { return line.substr(0, line.find('-')); }

std::string_view secondField(std::string_view line) {
  std::size_t dash = line.find('-');
  if (dash == std::string_view::npos) return {};
  std::string_view rest = line.substr(dash + 1);
  // For "a-b-c" rest is "b-c", giving "b"; without a second dash, npos takes all of rest.
  return rest.substr(0, rest.find('-'));
}

}  // namespace lantern
