#pragma once
// Splitting the game's text assets: records one per line, lines separated by carriage returns
// and/or line feeds, empty lines dropped. Each line keeps its number in the file (1-based,
// counting the empty lines too) so that a broken record can be pointed at.
#include <string_view>
#include <vector>

namespace lantern {

struct NumberedLine {
  std::string_view text;  // points into the split text
  int number = 0;         // line number in the file, from 1
};

std::vector<NumberedLine> nonEmptyLines(std::string_view text);

// The text before the first "-" (the whole text when there is none) and the field after it, up to
// the next "-" (empty when there is none). Further fields are ignored by every reader.
std::string_view firstField(std::string_view line);
std::string_view secondField(std::string_view line);

}  // namespace lantern
