/*
 * Turns the Bible data file into a list of verses. The bytes pass through three stages: the header
 * and offset table are checked, each window is expanded by its own LZW pass, and the joined text
 * is cut into lines whose references are parsed. Windows are joined before lines are split, so a
 * verse may run across a window boundary. Damaged input raises std::runtime_error, while a line
 * that does not look like a verse is passed over in silence.
 */
#include "kjv.h"

#include <array>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

namespace lantern::content {

namespace {

// Sits just above the 256 literal byte values and resets the dictionary, so the first entry a
// stream can define is 257.
constexpr int kClearCode = 256;

// Assembles the value byte by byte, highest first, so the host's byte order does not matter: 00 01
// 00 00 gives 65536.
std::uint32_t be32(const std::vector<std::uint8_t>& b, std::size_t at) {
  if (at + 4 > b.size()) throw std::runtime_error("bible data: truncated header");
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
         (std::uint32_t{b[at + 2]} << 8) | std::uint32_t{b[at + 3]};
}

// The abbreviations the data file uses, in canonical order, with the names readers know.
const std::map<std::string, std::string>& bookNames() {
  // A std::map iterates by key, so this table serves lookups only; the order of the verses comes
  // from the data file.
  static const std::map<std::string, std::string> names = {
      {"Ge", "Genesis"},          {"Exo", "Exodus"},
      {"Lev", "Leviticus"},       {"Num", "Numbers"},
      {"Deu", "Deuteronomy"},     {"Josh", "Joshua"},
      {"Jdgs", "Judges"},         {"Ruth", "Ruth"},
      {"1Sm", "1 Samuel"},        {"2Sm", "2 Samuel"},
      {"1Ki", "1 Kings"},         {"2Ki", "2 Kings"},
      {"1Chr", "1 Chronicles"},   {"2Chr", "2 Chronicles"},
      {"Ezra", "Ezra"},           {"Neh", "Nehemiah"},
      {"Est", "Esther"},          {"Job", "Job"},
      {"Psa", "Psalms"},          {"Prv", "Proverbs"},
      {"Eccl", "Ecclesiastes"},   {"SSol", "Song of Solomon"},
      {"Isa", "Isaiah"},          {"Jer", "Jeremiah"},
      {"Lam", "Lamentations"},    {"Eze", "Ezekiel"},
      {"Dan", "Daniel"},          {"Hos", "Hosea"},
      {"Joel", "Joel"},           {"Amos", "Amos"},
      {"Obad", "Obadiah"},        {"Jonah", "Jonah"},
      {"Mic", "Micah"},           {"Nahum", "Nahum"},
      {"Hab", "Habakkuk"},        {"Zep", "Zephaniah"},
      {"Hag", "Haggai"},          {"Zec", "Zechariah"},
      {"Mal", "Malachi"},         {"Mat", "Matthew"},
      {"Mark", "Mark"},           {"Luke", "Luke"},
      {"John", "John"},           {"Acts", "Acts"},
      {"Rom", "Romans"},          {"1Cor", "1 Corinthians"},
      {"2Cor", "2 Corinthians"},  {"Gal", "Galatians"},
      {"Eph", "Ephesians"},       {"Phi", "Philippians"},
      {"Col", "Colossians"},      {"1Th", "1 Thessalonians"},
      {"2Th", "2 Thessalonians"}, {"1Tim", "1 Timothy"},
      {"2Tim", "2 Timothy"},      {"Titus", "Titus"},
      {"Phmn", "Philemon"},       {"Heb", "Hebrews"},
      {"Jas", "James"},           {"1Pet", "1 Peter"},
      {"2Pet", "2 Peter"},        {"1Jn", "1 John"},
      {"2Jn", "2 John"},          {"3Jn", "3 John"},
      {"Jude", "Jude"},           {"Rev", "Revelation"}};
  return names;
}

}  // namespace

// Each dictionary entry is a link to a shorter entry plus one final byte. Expanding a code follows
// the links back to a literal, which yields the bytes in reverse, so they are collected on a stack
// and appended turned round. While the table has room, each code that follows another also defines
// an entry: the previous string plus the first byte of the current one.
std::string unLzw(const std::uint8_t* data, std::size_t size, int maxBits) {
  std::vector<std::uint32_t> prefix(std::size_t{1} << maxBits, 0);
  std::vector<std::uint8_t> suffix(std::size_t{1} << maxBits, 0);
  for (int i = 0; i < 256; ++i) suffix[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);

  std::string out;
  std::string stack;
  int nBits = 9;
  std::uint32_t maxCode = (1u << nBits) - 1;
  const std::uint32_t maxMaxCode = 1u << maxBits;
  std::uint32_t freeEnt = kClearCode + 1;
  // Signed and wider than a code, so that -1 can mean "no previous code", as at the start and
  // after a clear.
  std::int64_t oldCode = -1;
  std::uint8_t finChar = 0;
  const std::size_t totalBits = size * 8;
  std::size_t bitPos = 0;
  std::size_t groupStart = 0;  // codes come in groups of nBits bytes; a size change skips the rest

  // Rounds the bits used since groupStart up to a whole group. At 9 bits a group is 72 bits: after
  // three codes, 27 used bits become 72, while exactly 72 stay 72.
  auto skipToGroupEnd = [&] {
    const std::size_t group = static_cast<std::size_t>(nBits) * 8;
    const std::size_t used = bitPos - groupStart;
    bitPos = groupStart + (used + group - 1) / group * group;
    groupStart = bitPos;
  };

  while (bitPos + static_cast<std::size_t>(nBits) <= totalBits) {
    const std::size_t byte = bitPos >> 3;
    std::uint32_t window = 0;
    // A code starts at most 7 bits into its first byte, so a 16-bit code spans at most 23 bits and
    // three bytes are enough. Near the end of the input fewer are read.
    for (std::size_t k = 0; k < 3 && byte + k < size; ++k)
      window |= std::uint32_t{data[byte + k]} << (8 * k);
    const std::uint32_t code = (window >> (bitPos & 7)) & ((1u << nBits) - 1);
    bitPos += static_cast<std::size_t>(nBits);

    if (code == kClearCode) {
      // The padding is measured in the old code width, so this must run before nBits goes back to
      // 9.
      skipToGroupEnd();
      nBits = 9;
      maxCode = (1u << nBits) - 1;
      freeEnt = kClearCode;
      oldCode = -1;
      continue;
    }
    if (oldCode < 0) {
      // Without a previous string there is no entry to refer to, so only a plain byte is valid
      // here. It defines no entry either.
      if (code > 255) throw std::runtime_error("lzw: stream starts with a non-literal code");
      out.push_back(static_cast<char>(code));
      finChar = static_cast<std::uint8_t>(code);
      oldCode = code;
      if (freeEnt == kClearCode) freeEnt = kClearCode + 1;
      continue;
    }
    std::uint32_t cur = code;
    stack.clear();
    // A code may name the entry that is only about to be defined: the previous string plus its own
    // first byte. For "aaa" the codes are 97 and 257; at 257 the table is still empty, so 'a' is
    // stacked and the walk starts from 97, giving "aa".
    if (cur >= freeEnt) {
      if (cur > freeEnt) throw std::runtime_error("lzw: corrupt code");
      stack.push_back(static_cast<char>(finChar));
      cur = static_cast<std::uint32_t>(oldCode);
    }
    // A prefix is always a lower code than its entry, so the walk goes downwards and ends at a
    // literal.
    while (cur >= 256) {
      stack.push_back(static_cast<char>(suffix[cur]));
      cur = prefix[cur];
    }
    finChar = static_cast<std::uint8_t>(cur);
    stack.push_back(static_cast<char>(finChar));
    out.append(stack.rbegin(), stack.rend());
    // Once the table is full, decoding goes on with the existing entries until a clear code
    // arrives.
    if (freeEnt < maxMaxCode) {
      prefix[freeEnt] = static_cast<std::uint32_t>(oldCode);
      suffix[freeEnt] = finChar;
      ++freeEnt;
    }
    oldCode = code;
    // When freeEnt reaches 512, 9 bits can no longer express the next entry, so codes grow to 10
    // bits and maxCode becomes 1023. The width stops growing at maxBits.
    if (freeEnt > maxCode && nBits < maxBits) {
      skipToGroupEnd();
      ++nBits;
      maxCode = (1u << nBits) - 1;
    }
  }
  return out;
}

std::string decodeBibleData(const std::vector<std::uint8_t>& file) {
  static constexpr std::string_view kMagic = "EC02Compressed Data File";
  // 0x60 bytes cover the magic, both counts and the first table offset at 0x5c.
  if (file.size() < 0x60 ||
      std::string_view(reinterpret_cast<const char*>(file.data()), kMagic.size()) != kMagic) {
    throw std::runtime_error("bible data: not a compressed Bible data file");
  }
  const std::uint32_t windowSize = be32(file, 0x54);
  const std::uint32_t windows = be32(file, 0x58);
  if (windowSize == 0 || windows == 0 || windows > 4096)
    throw std::runtime_error("bible data: bad header");
  std::vector<std::uint32_t> offsets;
  // One more offset than there are windows: window i runs from offsets[i] to offsets[i + 1].
  for (std::uint32_t i = 0; i <= windows; ++i) offsets.push_back(be32(file, 0x5c + 4 * i));
  if (offsets.back() != file.size())
    throw std::runtime_error("bible data: offsets do not end at the file end");
  std::string text;
  for (std::uint32_t i = 0; i < windows; ++i) {
    if (offsets[i + 1] < offsets[i]) throw std::runtime_error("bible data: offsets out of order");
    std::string part = unLzw(file.data() + offsets[i], offsets[i + 1] - offsets[i]);
    // The last window is exempt, since the text need not fill it.
    if (i + 1 < windows && part.size() != windowSize) {
      throw std::runtime_error("bible data: window " + std::to_string(i) +
                               " decodes to the wrong size");
    }
    text += part;
  }
  return text;
}

std::vector<Verse> parseVerses(const std::string& text) {
  std::vector<Verse> verses;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Reference: optional leading digit, letters, chapter ":" verse, one space.
    std::size_t i = 0;
    // The digit belongs to the book, not the chapter: in "1Sm2:3 ..." the book is "1Sm", the
    // chapter 2 and the verse 3.
    if (i < line.size() && line[i] >= '1' && line[i] <= '3') ++i;
    while (i < line.size() && std::isalpha(static_cast<unsigned char>(line[i]))) ++i;
    const std::size_t bookEnd = i;
    int chapter = 0, verse = 0;
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])))
      chapter = chapter * 10 + (line[i++] - '0');
    // Zero also stands for "no digits found", so a line without a chapter number is skipped here.
    if (i >= line.size() || line[i] != ':' || chapter == 0) continue;
    ++i;
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])))
      verse = verse * 10 + (line[i++] - '0');
    if (i >= line.size() || line[i] != ' ' || verse == 0) continue;
    // The match is exact and case-sensitive; an unknown abbreviation drops the line without an
    // error.
    auto name = bookNames().find(std::string(line.substr(0, bookEnd)));
    if (name == bookNames().end()) continue;
    verses.push_back({name->second, chapter, verse, std::string(line.substr(i + 1))});
  }
  return verses;
}

std::vector<Verse> loadKjv(const std::filesystem::path& dataFile) {
  // Binary mode keeps the compressed bytes free of any newline translation.
  std::ifstream in(dataFile, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + dataFile.string());
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  return parseVerses(decodeBibleData(bytes));
}

}  // namespace lantern::content
