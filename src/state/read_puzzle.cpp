#include "state/read_puzzle.h"

#include <spdlog/spdlog.h>

#include "platform/core/engine.h"
#include "platform/store/preferences.h"
#include "state/generalfunction.h"
#include "state/share_class.h"
#include "state/letters.h"
#include "state/state_prefs.h"
#include "state/text_lines.h"

namespace lantern {

namespace {
// Registered where the statics are defined, so whoever links them gets their reset too.
[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] { ReadPuzzle::reset(); });
}  // namespace

std::vector<std::string> ReadPuzzle::levelword;
LettersTable ReadPuzzle::Dic;
LettersTable ReadPuzzle::sDic;
std::string ReadPuzzle::puzzleW;
std::optional<std::string> ReadPuzzle::moreW;
std::optional<std::string> ReadPuzzle::sW;
ReadPuzzle::StartupSteps ReadPuzzle::startupSteps;
std::vector<ContentProblem> ReadPuzzle::problems_;

namespace {

void note(std::vector<ContentProblem>& problems, const char* file, int line, std::string what) {
  if (line > 0) {
    spdlog::warn("{} line {}: {}", file, line, what);
  } else {
    spdlog::error("{}: {}", file, what);
  }
  problems.push_back({file, line, std::move(what)});
}

// Empty when the level line can be played, else what is wrong with it.
std::string levelLineFault(std::string_view line) {
  std::size_t dash = line.find('-');
  if (dash == std::string_view::npos) return "no \"-\" between the letters and the words";
  if (dash == 0) return "no letters before the \"-\"";
  std::string_view words = secondField(line);
  if (words.empty()) return "no words after the \"-\"";
  // An empty word could never be found, and neither could a word the wheel cannot spell (a
  // letter it does not have, or more of one than it has, "ITS-IS;SITS"): the level could never
  // be completed. Letters compare exactly, as the keys show them.
  const std::vector<std::string> wheel = splitLetters(firstField(line));
  std::size_t start = 0;
  while (true) {
    std::size_t end = words.find(';', start);
    if (end == std::string_view::npos) end = words.size();
    if (end == start) return "an empty word in the word list";
    const std::string_view word = words.substr(start, end - start);
    std::vector<bool> used(wheel.size(), false);
    for (const std::string& letter : splitLetters(word)) {
      std::size_t k = 0;
      while (k < wheel.size() && (used[k] || wheel[k] != letter)) ++k;
      if (k == wheel.size()) {
        return "the word \"" + std::string(word) + "\" cannot be spelled from the letters \"" +
               std::string(firstField(line)) + "\"";
      }
      used[k] = true;
    }
    if (end == words.size()) break;
    start = end + 1;
  }
  return "";
}

}  // namespace

void ReadPuzzle::init() {
  initLanguage(-1);
  // Then, in this order: the sign-in gift's due check, the dictionary, the Bible text. Each is
  // installed by its own part of the game; one that is not there yet is simply not run.
  for (const auto* step :
       {&startupSteps.signInCheck, &startupSteps.dictionary, &startupSteps.bible}) {
    if (*step) (*step)();
  }
}

void ReadPuzzle::syncProgress() {
  Preferences& prefs = statePrefs();
  const std::string& finish = ShareClass::FINISHNUM();
  const std::string& now = ShareClass::NOWL();
  // No level index may pass the levels there are: a damaged "NowLevel" must not become the
  // player's progress for good.
  const int count =
      levelword.empty() ? ShareClass::MaxEnglishLevel : static_cast<int>(levelword.size());
  if (!prefs.hasKey(now)) prefs.setInt(now, prefs.getInt(finish));
  std::optional<int> resume = savedInt(now);
  if (!resume || *resume < 0 || *resume > count) {
    spdlog::warn("\"{}\" holds {}, not a level of 1..{}; \"{}\" is left as it is", now,
                 resume ? std::to_string(*resume) : "another type", count, finish);
    return;
  }
  if (prefs.getInt(finish) < *resume) prefs.setInt(finish, *resume);
}

void ReadPuzzle::initLanguage(int n) {
  const bool synchronise = n == -1;
  if (n == -1) {
    int saved = statePrefs().getInt("Language");
    if (saved < 0 || saved >= END_Count) {
      spdlog::warn("Saved language {} is not one the game has; English is used", saved);
      saved = English;
    }
    ShareClass::languageNow(static_cast<E_Language>(saved));
    n = saved;
  }
  Dic.clear();
  sDic.clear();
  levelword.clear();
  broken_.clear();
  problems_.clear();
  if (n == English) {
    loadEnglish();
  } else {
    note(problems_, "Language", 0, "language " + std::to_string(n) + " has no level content");
  }
  // After the files: the sync bounds the progress keys by the levels really there.
  if (synchronise) syncProgress();
}

void ReadPuzzle::loadEnglish() {
  bool readable = false;
  std::string levels = Generalfunction::readZipTxt(kLevelFile, &readable);
  for (const NumberedLine& line : nonEmptyLines(levels)) {
    std::string fault = levelLineFault(line.text);
    if (!fault.empty()) {
      note(problems_, kLevelFile, line.number,
           "level " + std::to_string(levelword.size() + 1) + " cannot be played: " + fault);
    }
    levelword.emplace_back(line.text);
    broken_.push_back(!fault.empty());
  }
  if (levelword.empty()) {
    note(problems_, kLevelFile, 0,
         readable ? "the file holds no level" : "the file could not be read");
  }

  std::string bonus = Generalfunction::readZipTxt(kBonusFile, &readable);
  // Without it no level has bonus words; the game still plays.
  if (!readable) note(problems_, kBonusFile, 0, "the file could not be read");
  for (const NumberedLine& line : nonEmptyLines(bonus)) {
    if (line.text.find('-') == std::string_view::npos) {
      note(problems_, kBonusFile, line.number, "no \"-\" after the letters; the line is skipped");
      continue;
    }
    // A repeated key keeps its first entry.
    Dic.try_emplace(std::string(firstField(line.text)), secondField(line.text));
  }

  std::string special = Generalfunction::readZipTxt(kSpecialFile, &readable);
  if (!readable) note(problems_, kSpecialFile, 0, "the file could not be read");
  for (const NumberedLine& line : nonEmptyLines(special)) {
    if (line.text.find('-') == std::string_view::npos) {
      note(problems_, kSpecialFile, line.number, "no \"-\" after the letters; the line is skipped");
      continue;
    }
    // A level with bonus words has no special word.
    std::string_view letters = firstField(line.text);
    if (Dic.find(letters) != Dic.end()) continue;
    sDic.try_emplace(std::string(letters), secondField(line.text));
  }
}

LevelProblem ReadPuzzle::problemOf(int guan) {
  if (levelword.empty()) return LevelProblem::NoContent;
  if (guan < 0 || static_cast<std::size_t>(guan) >= levelword.size())
    return LevelProblem::OutOfRange;
  if (broken_[static_cast<std::size_t>(guan)]) return LevelProblem::BadLine;
  return LevelProblem::None;
}

bool ReadPuzzle::readGuan(int guan) {
  moreW.reset();
  sW.reset();
  LevelProblem problem = problemOf(guan);
  if (problem == LevelProblem::NoContent || problem == LevelProblem::OutOfRange) {
    puzzleW.clear();
    // Widened: the level shown for INT_MAX is one past what an int holds.
    spdlog::warn("Level {} cannot be set up: the level file has {} levels",
                 static_cast<long long>(guan) + 1, levelword.size());
    return false;
  }
  puzzleW = levelword[static_cast<std::size_t>(guan)];
  if (problem == LevelProblem::BadLine) return false;
  std::string_view letters = lettersOf(puzzleW);
  if (auto it = Dic.find(letters); it != Dic.end()) moreW = it->second;
  if (auto it = sDic.find(letters); it != sDic.end()) sW = it->second;
  return true;
}

std::string_view ReadPuzzle::playerMessage(LevelProblem problem) {
  switch (problem) {
    case LevelProblem::None:
      return "";
    case LevelProblem::NoContent:
      return "The levels could not be loaded. Please reinstall the game to restore them.";
    case LevelProblem::OutOfRange:
      return "This level is not available yet. Please update the game to play on.";
    case LevelProblem::BadLine:
      return "This level could not be loaded. Please update or reinstall the game.";
  }
  return "";
}

std::string_view ReadPuzzle::lettersOf(std::string_view line) { return firstField(line); }

int ReadPuzzle::specialStarCells(std::string_view specialWord) {
  int characters = 0;
  int lower = 0;
  for (const std::string& letter : splitLetters(specialWord)) {
    ++characters;
    if (lowerLetters(letter) == letter) ++lower;
  }
  return lower == 0 ? characters : lower;
}

void ReadPuzzle::reset() {
  levelword.clear();
  Dic.clear();
  sDic.clear();
  puzzleW.clear();
  moreW.reset();
  sW.reset();
  broken_.clear();
  problems_.clear();
}

}  // namespace lantern
