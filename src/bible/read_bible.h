#pragma once
// The Bible text the levels reveal, read once at start-up (the level content's reader runs init),
// and the reading progress of the current page.
//
// The text asset "bible" holds one page per non-empty line, five fields separated by "#": the
// section title (a chapter), the page's label, the range "first:last" of the levels (from 0) that
// reveal it, the text with every hidden letter written "_", and the whole text, of the same length
// in characters. Consecutive pages with one title form a section; a title never returns later.
//
// A broken line (fewer than five fields (more are ignored), a range that is not two integers in order, texts of different
// lengths, a title that returns) is an error of the shipped asset: reading stops there, keeping
// the pages before it, and the line is logged and kept in problems() with its line number. Levels
// no page covers then simply have no verse (covers() is false); nothing else changes.
//
// Progress is kept in two language-bound keys: "BibleLine", the page the letters belong to, and
// "BibleFinish", the upper-case letters revealed in it so far, each once, in the order revealed
// (emptied when the page is completed, except after the last level of the game). RecordLevel
// applies that rule for a completed level and says what the reveal has to show.
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "state/read_puzzle.h"

namespace lantern {

// One section: the pages of one title.
struct SectionNode {
  int startLevel = 0;  // first level of its first page
  int endLevel = 0;    // last level of its last page
  int lineCount = 0;   // pages
  int startLine = 0;   // index of its first page
};

// What a completed level reveals of its page, and what was already shown.
struct BibleReveal {
  bool hasPage = false;  // a page covers the level; nothing below holds otherwise
  int line = -1;
  std::u32string masked;  // the page's text with "_" for each hidden letter
  std::u32string full;    // the whole text
  std::u32string before;  // letters already revealed when the level began, in the saved order
  std::u32string added;   // letters this level reveals, in wheel order
  bool completesPage = false;
  bool saved = false;  // the saved progress was changed
};

class ReadBible {
 public:
  inline static const char* const kBibleFile = "bible";
  static constexpr std::size_t kFields = 5;

  // The pages as read, each its fields (all: every page).
  static std::vector<std::vector<std::string>> all;
  // For each page the last level of its range.
  static std::vector<int> SectionOfLevel;

  // Reads "bible" (once per run; a second call reads it again).
  static void init();
  // Reads pages from a text; `file` names it in the log. Returns the number of pages kept.
  static int initFromText(std::string_view text, std::string_view file = kBibleFile);

  // The fields of page `line`; an empty list for a page that does not exist.
  static const std::vector<std::string>& GetContent(int line);
  // The title of page `line` ("" when there is no such page).
  static std::string GetSectionStr(int line);
  // The node of a title (an empty node for an unknown one).
  static SectionNode GetSectionNode(std::string_view section);
  // The sections in file order.
  static const std::vector<std::pair<std::string, SectionNode>>& SectionDic() { return sections_; }

  // The page that covers `level`: the first page whose last level is at or after it. -1 asks for
  // the level in play (or, before any, the last finished level). 0 when none does before the
  // search passes the number of playable levels.
  static int GetLine(int level);
  // The page the chapter browser shows as the one being read. It is the current page, except
  // where that page has nothing of it read yet (no level of it finished, no letters saved for
  // it): on a new level that starts a page, and on the home screen, it is the page the last
  // finished level read.
  static int ReadingLine();
  // Every level of page `line` is finished (by the saved count of finished levels).
  static bool pageFinished(int line);
  // The level in play completes its page.
  static bool FinishBible();
  // For the page of the level in play: the levels of the page completed before this one, and the
  // number of levels in the page.
  static std::array<int, 2> GetProgress();
  // A page's range holds `level` (false when the text is missing or stopped before it).
  static bool covers(int level);
  // The first and last level of page `line`.
  static std::pair<int, int> rangeOf(int line);

  // The bookkeeping of a completed level (the level in play) with these wheel letters: "BibleLine"
  // moves to its page and "BibleFinish" gains the letters it reveals. Replaying a level of a page
  // before the saved one shows that page from nothing but saves nothing: the reading progress
  // never moves back, so the current page keeps its letters.
  static BibleReveal RecordLevel(std::string_view wheelLetters);
  // How many pages the player has read: those whose levels are all finished, and the first from
  // the start (0 only while no text is loaded).
  static std::size_t readPages();
  // Page `line`'s verse with its reference on a line of its own ("And God said.\nGenesis 1:3");
  // "" for a page that does not exist, is short of fields, or whose verse is empty or longer than
  // maxChars bytes.
  static std::string quotedVerse(std::size_t line, std::size_t maxChars);
  // The page's letters still hidden (distinct, upper case, in order of first occurrence).
  static std::u32string missingLetters(const std::u32string& masked, const std::u32string& full);

  // Everything the last read found wrong.
  static const std::vector<ContentProblem>& problems() { return problems_; }
  static void reset();

 private:
  struct Range {
    int first = 0;
    int last = 0;
  };
  static std::vector<Range> ranges_;
  static std::vector<std::pair<std::string, SectionNode>> sections_;
  static std::unordered_map<std::string, std::size_t, StringKeyHash, std::equal_to<>> sectionIndex_;
  static std::vector<ContentProblem> problems_;
};

// How a page's title and verse label are quoted under a verse: "Genesis Chapter 1" and "Verse 3"
// read "Genesis 1:3"; other titles stay as the text has them.
std::string verseReference(const std::string& title, const std::string& label);

}  // namespace lantern
