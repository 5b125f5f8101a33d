#pragma once
// The level content: the level file, the bonus-word file and the special-word file, read once at
// start-up into a level table and two lookup tables keyed by a level's letters; readGuan hands the
// level controller the record of one level (guan: level).
//
// Reading never stops the game. A file that cannot be read leaves its table empty; a level line
// without "-" (or with an empty word) keeps its place, so later levels keep their numbers, but is
// a level that cannot be played; bonus and special lines without "-" are skipped. Each of these is
// logged with its file and line and kept in problems(), and problemOf() tells the level screen
// what to say instead of showing a level.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lantern {

// Why a level cannot be set up.
enum class LevelProblem {
  None,        // it can be played
  NoContent,   // the level file could not be read, or held no level
  OutOfRange,  // there is no such level in the file
  BadLine,     // its line is broken (no "-", no letters, or an empty word)
};

// A problem found while reading the content, for the log and for whoever reports it.
struct ContentProblem {
  std::string file;  // resource path, "English\en_level"
  int line = 0;      // line in the file, from 1; 0 when the whole file failed
  std::string what;
};

struct StringKeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using LettersTable = std::unordered_map<std::string, std::string, StringKeyHash, std::equal_to<>>;

class ReadPuzzle {
 public:
  inline static const char* const kLevelFile = "English\\en_level";
  inline static const char* const kBonusFile = "English\\en_bonus";
  inline static const char* const kSpecialFile = "English\\en_special";

  // The non-empty lines of the level file; line i is level i.
  static std::vector<std::string> levelword;
  // Letters -> the ";"-separated bonus words of the level with those letters.
  static LettersTable Dic;
  // Letters -> the special word (s: special).
  static LettersTable sDic;
  // The whole line of the level last selected by readGuan (W: word).
  static std::string puzzleW;
  // The bonus field of that level (more words), or none.
  static std::optional<std::string> moreW;
  // The special word of that level, or none.
  static std::optional<std::string> sW;

  // The steps start-up runs after the level content, in this order. Their owners install them:
  // the seven-day sign-in's due check (Daily.isdadly), the dictionary (DictionaryValue.init) and
  // the Bible text (ReadBible.init).
  struct StartupSteps {
    std::function<void()> signInCheck;
    std::function<void()> dictionary;
    std::function<void()> bible;
  };
  static StartupSteps startupSteps;

  // Start-up: the saved language's content with the progress keys synchronised, then the
  // sign-in check, the dictionary and the Bible text.
  static void init();
  // (Re)loads the tables for language n; -1 means the saved language, after synchronising the
  // progress keys so that "FinishLevel" is never behind "NowLevel".
  static void initLanguage(int n);
  // Selects level guan (zero-based): sets puzzleW, moreW and sW. Returns whether the level can be
  // played; when not, puzzleW is the broken line (or "" for a missing level) and moreW, sW none.
  static bool readGuan(int guan);

  // Whether level guan can be set up, and if not, why.
  static LevelProblem problemOf(int guan);
  // Some level could be read.
  static bool contentLoaded() { return !levelword.empty(); }
  // Everything that went wrong in the last load, in file order.
  static const std::vector<ContentProblem>& problems() { return problems_; }
  // A sentence for the player in place of a level that cannot be set up.
  static std::string_view playerMessage(LevelProblem problem);

  // The letters field of a level line: the text before its first "-".
  static std::string_view lettersOf(std::string_view line);
  // The number of first cells of the special word's board word that carry coin stars: one per
  // lower-case character of the word as written (any character equal to its lower-case form),
  // or every cell when it has none ("Grace" 4, "GRACE" 5, "grace" 5).
  static int specialStarCells(std::string_view specialWord);

  // Empties every table and the selection (the installed start-up steps stay).
  static void reset();

 private:
  static void loadEnglish();
  static void syncProgress();

  static inline std::vector<bool> broken_;  // per level: its line cannot be played
  static std::vector<ContentProblem> problems_;
};

}  // namespace lantern
