#pragma once
// Reads the King James text from the Debian bible-kjv-text data file. That file is a header, a
// table of window offsets, and the text cut into 64 KiB windows, each compressed on its own with
// the LZW scheme of Unix `compress` (16-bit codes, block mode), so every window decodes from a
// fresh dictionary. Decoded, each line is "Ge1:1 In the beginning ...".

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lantern::content {

struct Verse {
  std::string book;  // full name, e.g. "Genesis"
  int chapter = 0;
  int verse = 0;
  std::string text;
};

// Decodes one LZW stream as `compress` writes it after its 3-byte header. Throws on a bad code.
std::string unLzw(const std::uint8_t* data, std::size_t size, int maxBits = 16);

// The whole decoded text of the data file. Throws std::runtime_error with a reason.
std::string decodeBibleData(const std::vector<std::uint8_t>& file);

// Verses in file order; lines that are not verses (the title line) are skipped.
std::vector<Verse> parseVerses(const std::string& text);

std::vector<Verse> loadKjv(const std::filesystem::path& dataFile);

}  // namespace lantern::content
