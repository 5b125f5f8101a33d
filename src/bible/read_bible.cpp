/*
 * Turns the "#"-separated page text into static tables and answers from them which page a level
 * belongs to, how far the player has read and which letters are revealed. The page fields, the
 * page ranges and their last levels are parallel lists pushed together, so one page index is valid
 * in all three; sections refer to pages by that index. Loading must come before the queries, which
 * also depend on the level in play and the saved count of finished levels. RecordLevel alone
 * writes preferences; the other queries only read them.
 */
#include "bible/read_bible.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>

#include "bible/letters.h"
#include "platform/core/engine.h"
#include "platform/gfx/font.h"
#include "platform/store/preferences.h"
#include "state/generalfunction.h"
#include "state/share_class.h"
#include "state/state_prefs.h"
#include "state/text_lines.h"

namespace lantern {

namespace {
// The tables are static, so nothing empties them on an engine reset unless this hook does.
[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] { ReadBible::reset(); });

// Empty fields are kept, so the count is always the number of "#" plus one: "a##b" gives "a", ""
// and "b", and an empty text gives one empty field.
std::vector<std::string> splitFields(std::string_view line) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    std::size_t end = line.find('#', start);
    if (end == std::string_view::npos) {
      out.emplace_back(line.substr(start));
      return out;
    }
    out.emplace_back(line.substr(start, end - start));
    start = end + 1;
  }
}

// A decimal int filling the whole text, or false.
bool parseInt(std::string_view text, int& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  // from_chars stops at the first character it cannot use, so the end check is what rejects "3x"
  // or "7:9". A minus sign does parse; the caller's range check turns negative levels away.
  return ec == std::errc() && p == end;
}

// GetContent returns a reference, so the answer for a page that does not exist needs an object
// that outlives the call.
const std::vector<std::string> kNoPage;
}  // namespace

std::vector<std::vector<std::string>> ReadBible::all;
std::vector<int> ReadBible::SectionOfLevel;
std::vector<ReadBible::Range> ReadBible::ranges_;
std::vector<std::pair<std::string, SectionNode>> ReadBible::sections_;
std::unordered_map<std::string, std::size_t, StringKeyHash, std::equal_to<>>
    ReadBible::sectionIndex_;
std::vector<ContentProblem> ReadBible::problems_;

void ReadBible::reset() {
  all.clear();
  SectionOfLevel.clear();
  ranges_.clear();
  sections_.clear();
  sectionIndex_.clear();
  problems_.clear();
}

void ReadBible::init() {
  bool readable = false;
  const std::string text = Generalfunction::readZipTxt(kBibleFile, &readable);
  if (!readable) {
    // Pages of an earlier read must not survive a failed one; with the tables empty, covers() is
    // false for every level.
    reset();
    spdlog::error("{}: the Bible text cannot be read; levels are played without their verses",
                  kBibleFile);
    problems_.push_back({kBibleFile, 0, "the Bible text cannot be read"});
    return;
  }
  initFromText(text, kBibleFile);
}

int ReadBible::initFromText(std::string_view text, std::string_view file) {
  reset();
  // Only records the problem; each caller must break afterwards to stop the reading.
  auto fault = [&](int number, std::string what) {
    spdlog::error("{} line {}: {}; the pages from here on are not read", file, number, what);
    problems_.push_back({std::string(file), number, std::move(what)});
  };
  int pagesInSection = 0;
  for (const NumberedLine& line : nonEmptyLines(text)) {
    std::vector<std::string> fields = splitFields(line.text);
    // Fields after the fifth are left for later uses of the text.
    if (fields.size() < kFields) {
      fault(line.number, std::to_string(fields.size()) + " fields where a page has " +
                             std::to_string(kFields));
      break;
    }
    const std::string& rangeText = fields[2];
    const std::size_t colon = rangeText.find(':');
    Range r;
    if (colon == std::string::npos ||
        !parseInt(std::string_view(rangeText).substr(0, colon), r.first) ||
        !parseInt(std::string_view(rangeText).substr(colon + 1), r.last)) {
      fault(line.number, "the range \"" + rangeText + "\" is not two levels joined by \":\"");
      break;
    }
    if (r.first < 0 || r.last < r.first) {
      fault(line.number, "the range \"" + rangeText + "\" runs backwards");
      break;
    }
    // Compared in characters, not bytes: the hidden and whole texts are later walked with one
    // shared index.
    if (decodeUtf8(fields[3]).size() != decodeUtf8(fields[4]).size()) {
      fault(line.number, "the hidden and the whole text differ in length");
      break;
    }
    const std::string& title = fields[0];
    const bool newSection = sections_.empty() || sections_.back().first != title;
    if (newSection && sectionIndex_.count(title)) {
      fault(line.number, "the section \"" + title + "\" returns after another one");
      break;
    }
    const int index = static_cast<int>(all.size());
    if (newSection) {
      // A section's end is known only when the next title arrives. This must run before the new
      // range is pushed, while ranges_.back() is still the previous section's last page.
      if (!sections_.empty()) {
        sections_.back().second.endLevel = ranges_.back().last;
        sections_.back().second.lineCount = pagesInSection;
      }
      SectionNode node;
      node.startLine = index;
      node.startLevel = r.first;
      sectionIndex_.emplace(title, sections_.size());
      sections_.emplace_back(title, node);
      pagesInSection = 0;
    }
    ++pagesInSection;
    ranges_.push_back(r);
    SectionOfLevel.push_back(r.last);
    // The move comes last because title and rangeText are references into fields.
    all.push_back(std::move(fields));
  }
  // Closes the last section, also after a broken line, so the pages kept before it have a complete
  // node.
  if (!sections_.empty()) {
    sections_.back().second.endLevel = ranges_.back().last;
    sections_.back().second.lineCount = pagesInSection;
  }
  if (all.empty() && problems_.empty()) {
    spdlog::error("{}: no pages; levels are played without their verses", file);
    problems_.push_back({std::string(file), 0, "no pages"});
  }
  return static_cast<int>(all.size());
}

const std::vector<std::string>& ReadBible::GetContent(int line) {
  if (line < 0 || line >= static_cast<int>(all.size())) return kNoPage;
  return all[static_cast<std::size_t>(line)];
}

std::string ReadBible::GetSectionStr(int line) {
  const std::vector<std::string>& page = GetContent(line);
  return page.empty() ? std::string() : page[0];
}

SectionNode ReadBible::GetSectionNode(std::string_view section) {
  auto it = sectionIndex_.find(section);
  return it == sectionIndex_.end() ? SectionNode{} : sections_[it->second].second;
}

int ReadBible::GetLine(int level) {
  if (level == -1) {
    level = ShareClass::level;
    // With nothing finished the level stays -1, which is below every page's end, so the search
    // finds the page that ends earliest.
    if (level == -1) level = statePrefs().getInt(ShareClass::FINISHNUM()) - 1;
  }
  // The search walks up from the level to the first one that ends a page, and gives up (page 0)
  // once it has passed the playable count: the nearest last level in that stretch, and the first
  // page that ends there.
  const int limit = std::max(level, ShareClass::MaxLevel());
  // With pages ending at 2, 5 and 9, level 3 skips the first, takes 5, and 9 is not nearer: page
  // 1. The strict comparison keeps the earlier page on a tie.
  int best = -1;
  for (std::size_t i = 0; i < SectionOfLevel.size(); ++i) {
    const int last = SectionOfLevel[i];
    if (last < level || last > limit) continue;
    if (best < 0 || last < SectionOfLevel[static_cast<std::size_t>(best)]) {
      best = static_cast<int>(i);
    }
  }
  return best < 0 ? 0 : best;
}

int ReadBible::ReadingLine() {
  const int finished = statePrefs().getInt(ShareClass::FINISHNUM());
  const int level = ShareClass::level;
  if (finished <= 0 || (level >= 0 && level < finished)) return GetLine(-1);
  const int last = GetLine(finished - 1);
  if (level < 0) return last;
  const int current = GetLine(level);
  Preferences& prefs = statePrefs();
  const bool hasLetters = prefs.getInt(ShareClass::BibleLine.str()) == current &&
                          !prefs.getString(ShareClass::BibleFinish.str()).empty();
  // With ranges 0:2 and 3:5, three finished levels and level 3 in play, the second page has no
  // finished level (3 < 3 fails), so without saved letters the first page is returned. After a
  // fourth finished level it is the second.
  return hasLetters || rangeOf(current).first < finished ? current : last;
}

bool ReadBible::pageFinished(int line) {
  if (line < 0 || line >= static_cast<int>(ranges_.size())) return false;
  // Levels count from 0 and the saved value is a count, so a page ending at level 5 needs six
  // finished levels.
  return ranges_[static_cast<std::size_t>(line)].last < statePrefs().getInt(ShareClass::FINISHNUM());
}

bool ReadBible::FinishBible() {
  const int level = ShareClass::level;
  for (int last : SectionOfLevel) {
    if (last == level) return true;
  }
  return false;
}

std::array<int, 2> ReadBible::GetProgress() {
  const auto [first, last] = rangeOf(GetLine(-1));
  // Range 3:5 with level 4 in play gives {1, 3}. The pair is meaningful only for a level that
  // covers() accepts.
  return {ShareClass::level - first, last - first + 1};
}

bool ReadBible::covers(int level) {
  if (all.empty() || level < 0) return false;
  // GetLine answers 0 both for the first page and for no page, so the range is checked again:
  // level 12 after a last page ending at 9 yields page 0, whose range does not hold it.
  const auto [first, last] = rangeOf(GetLine(level));
  return first <= level && level <= last;
}

std::pair<int, int> ReadBible::rangeOf(int line) {
  if (line < 0 || line >= static_cast<int>(ranges_.size())) return {0, 0};
  const Range& r = ranges_[static_cast<std::size_t>(line)];
  return {r.first, r.last};
}

// "G_d s__d" against "God said" gives "OAI".
std::u32string ReadBible::missingLetters(const std::u32string& masked, const std::u32string& full) {
  std::u32string missing;
  for (std::size_t i = 0; i < masked.size() && i < full.size(); ++i) {
    if (masked[i] != U'_') continue;
    const char32_t c = upperLetter(full[i]);
    if (missing.find(c) == std::u32string::npos) missing += c;
  }
  return missing;
}

BibleReveal ReadBible::RecordLevel(std::string_view wheelLetters) {
  BibleReveal reveal;
  const int level = ShareClass::level;
  // Past this check the page exists and has all its fields, so indexing them below is valid.
  if (!covers(level)) return reveal;
  reveal.hasPage = true;
  reveal.line = GetLine(-1);
  const std::vector<std::string>& page = GetContent(reveal.line);
  reveal.masked = decodeUtf8(page[3]);
  reveal.full = decodeUtf8(page[4]);
  reveal.completesPage = FinishBible();

  Preferences& prefs = statePrefs();
  const std::string& lineKey = ShareClass::BibleLine.str();
  const std::string& lettersKey = ShareClass::BibleFinish.str();
  const int prev = prefs.getInt(lineKey);
  std::u32string missing = missingLetters(reveal.masked, reveal.full);
  // Moves a letter out of missing, so repeats and letters the page does not hide are dropped and
  // none lands in both lists. Saved letters must go first: with "OAI" missing, "O" saved and wheel
  // "AOS", before is "O" and added is "A".
  auto take = [&missing](char32_t c, std::u32string& into) {
    const std::size_t at = missing.find(c);
    if (at == std::u32string::npos) return;
    missing.erase(at, 1);
    into += c;
  };
  if (reveal.line == prev) {
    for (char32_t c : upperLetters(prefs.getString(lettersKey))) take(c, reveal.before);
  }
  for (char32_t c : upperLetters(wheelLetters)) take(c, reveal.added);

  // An earlier page replayed: shown, not saved over the page being read. A saved page that does
  // not exist (a damaged store) is no page being read.
  const bool prevReal = prev >= 0 && prev < static_cast<int>(all.size());
  if (prevReal && reveal.line < prev) return reveal;
  const bool lastOfGame = ShareClass::MaxLevel() == level + 1;
  prefs.setInt(lineKey, reveal.line);
  // On a page other than the saved one before is empty, so this overwrite also discards the
  // previous page's letters.
  prefs.setString(lettersKey, reveal.completesPage && !lastOfGame
                                  ? std::string()
                                  : encodeUtf8(reveal.before + reveal.added));
  reveal.saved = true;
  return reveal;
}

std::size_t ReadBible::readPages() {
  if (all.empty()) return 0;
  const int frontier = ShareClass::frontierLevel();
  std::size_t read = 0;
  while (read < SectionOfLevel.size() && read < all.size() && SectionOfLevel[read] < frontier) ++read;
  return std::max<std::size_t>(read, 1);
}

std::string ReadBible::quotedVerse(std::size_t line, std::size_t maxChars) {
  if (line >= all.size()) return "";
  const auto& page = all[line];
  // The limit applies to the verse alone; the reference added below is not counted.
  if (page.size() < kFields || page[4].empty() || page[4].size() > maxChars) return "";
  return page[4] + "\n" + verseReference(page[0], page[1]);
}

std::string verseReference(const std::string& title, const std::string& label) {
  static constexpr std::string_view kChapter = " Chapter ";
  static constexpr std::string_view kVerse = "Verse ";
  const std::size_t at = title.rfind(kChapter);
  // The last " Chapter " in the title splits it, and the label must begin with "Verse ". Otherwise
  // the two are joined by a space, or the title stands alone when the label is empty.
  if (at != std::string::npos && label.rfind(kVerse, 0) == 0)
    return title.substr(0, at) + " " + title.substr(at + kChapter.size()) + ":" + label.substr(kVerse.size());
  return label.empty() ? title : title + " " + label;
}

}  // namespace lantern
