// The game killed at random moments while it solves levels, as a phone's system, a flat battery
// or a player's swipe in the task list would: after every kill the store passes integrity_check,
// progress never goes back, no saved record lists every word of its level, and the next start
// resumes a level that plays. Some kills are aimed between the two saves of a level's last word
// (the game kills itself there through its test point); the rest land anywhere, start-up
// included. Four chains of runs share the work, each on its own data folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/e2e_support.h"
#include "platform/core/engine.h"
#include "platform/platform.h"
#include "platform/res/resources.h"
#include "platform/store/data_dir.h"
#include "platform/store/preferences.h"
#include "bible/read_bible.h"
#include "state/read_puzzle.h"
#include "state/text_lines.h"

namespace lantern::testing {
namespace {

constexpr const char* kGuidesSeen =
    "setpref KeyGuide1_0 int -1\nsetpref PlayGuide int 1\nsetpref HintGuide1_0 int 1\nsetpref GiftDay1_0 string 12/31/9999\nsetpref SignInDate string 12/31/9999\nsetpref rted int 1\n"
    "setpref MulHintLevel1_0 int -1\n";

namespace fs = std::filesystem;

#if LANTERN_SANITIZED
// The sanitizers make every start several times slower; fewer kills keep CI in its minutes.
constexpr int kKillsPerChain = 12;
#else
constexpr int kKillsPerChain = 55;
#endif
constexpr int kChains = 4;
// Levels one run solves when nothing kills it. Random kills land anywhere in the time such a run
// takes on this machine, measured first.
constexpr int kLevelsPerRun = 15;
constexpr int kKnownLevels = 1500;

// Every board word of the first levels, with repeats, as the game reads them.
std::vector<std::vector<std::string>> boardWords(int count) {
  auto prefs = Preferences::inMemory();
  Resources resources(defaultResourceRoot());
  platform() = Platform{};
  platform().prefs = prefs.get();
  platform().resources = &resources;
  Engine::resetStatics();
  ReadPuzzle::initLanguage(0);
  std::vector<std::vector<std::string>> levels;
  for (int i = 0; i < count && ReadPuzzle::readGuan(i); ++i) {
    std::vector<std::string> words;
    std::string_view field = secondField(ReadPuzzle::puzzleW);
    std::size_t start = 0;
    while (start <= field.size()) {
      std::size_t end = std::min(field.find(';', start), field.size());
      if (end > start) words.emplace_back(field.substr(start, end - start));
      start = end + 1;
    }
    levels.push_back(words);
  }
  Engine::resetStatics();
  platform() = Platform{};
  return levels;
}

// What a killed run left, read without changing the file.
struct Saved {
  std::string integrity;
  std::optional<long long> finish, now;
  std::optional<std::string> record;
};

Saved readSaved(const fs::path& file) {
  Saved s;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    s.integrity = "cannot open";
    sqlite3_close(db);
    return s;
  }
  auto query = [&](const char* sql, auto&& onRow) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
      while (sqlite3_step(stmt) == SQLITE_ROW) onRow(stmt);
    }
    sqlite3_finalize(stmt);
  };
  s.integrity = "no answer";
  query("PRAGMA integrity_check", [&](sqlite3_stmt* st) {
    s.integrity = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  });
  query("SELECT key, value FROM prefs", [&](sqlite3_stmt* st) {
    std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    if (key == "EnglishFinishLevel") s.finish = sqlite3_column_int64(st, 1);
    if (key == "EnglishNowLevel") s.now = sqlite3_column_int64(st, 1);
    if (key == "EnglishFinishWord") {
      auto text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
      s.record = text ? text : "";
    }
  });
  sqlite3_close(db);
  return s;
}

std::size_t foundInRecord(const std::string& record) {
  const std::string found = record.substr(0, record.find(';'));
  if (found.empty()) return 0;
  return static_cast<std::size_t>(std::count(found.begin(), found.end(), ',')) + 1;
}

struct Run {
  pid_t pid = -1;
  fs::path out;
};

// The game on `script`, with LANTERN_TEST_KILL_AT when `killAt` is not empty.
Run start(const fs::path& work, const fs::path& script, const std::string& killAt, int serial) {
  Run run;
  run.out = work / ("run" + std::to_string(serial) + ".out");
  std::vector<std::string> args = {
      LANTERN_GAME_BINARY,      "--headless", "--seed",       std::to_string(serial), "--data-dir",
      (work / "data").string(), "--script",   script.string(), "--start", "Game_0"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    if (std::string_view(*e).rfind("LANTERN_TEST_KILL_AT=", 0) != 0) env.emplace_back(*e);
  }
  if (!killAt.empty()) env.push_back("LANTERN_TEST_KILL_AT=" + killAt);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, run.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  if (posix_spawn(&run.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
    run.pid = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  return run;
}

struct Figures {
  int kills = 0;        // runs ended by SIGKILL, aimed or not
  int aimed = 0;        // of those, at the last word's saves
  int beforeLevel = 0;  // killed before the first level was on screen
  int resumesChecked = 0;
  int finished = 0;  // runs whose script ended before the kill came
  long long levelReached = 0;
};

class Chain {
 public:
  Chain(fs::path work, const std::vector<std::vector<std::string>>& levels, unsigned seed)
      : work_(std::move(work)), levels_(levels), random_(seed) {}

  // The runs of one chain; failures are collected, not asserted, as chains run on threads.
  void play(int kills) {
    fs::remove_all(work_);
    fs::create_directories(work_);
    const fs::path script = work_ / "solve.txt";
    {
      std::ofstream out(script);
      // The first-time guides are seen already: this test is about kills, and a guide would stop
      // the solving chain where it opens.
      out << kGuidesSeen;
      out << "level\n";
      for (int i = 0; i < kLevelsPerRun; ++i) {
        out << "solve\nwait 13\ntap MaskPanel/Theme_finishpanl/buttons/nextbtn/next\nwait 1\n";
      }
    }
    std::optional<long long> resumeExpected;
    // A whole run, unkilled, is the measure of when a kill can land.
    const auto began = std::chrono::steady_clock::now();
    GameRunResult whole = runGameScript(work_, "whole", readWhole(script));
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - began)
                          .count();
    if (whole.exitCode != 0) return fail("an unkilled run failed: " + whole.out + whole.err);
    check(-1, false, &resumeExpected);
    for (int k = 0, attempt = 0; k < kills && attempt < 4 * kills; ++attempt) {
      // One kill in three is aimed between the last word's two saves of the n-th level solved.
      const bool aimed = k % 3 == 1;
      const std::string killAt =
          aimed ? "last-word-saves:" +
                      std::to_string(std::uniform_int_distribution(1, kLevelsPerRun - 1)(random_))
                : "";
      Run run = start(work_, script, killAt, attempt);
      if (run.pid < 0) return fail("cannot start the game");
      int status = 0;
      if (!aimed) {
        // Anywhere from the first instruction to the end of play.
        const long long micros = std::uniform_int_distribution<long long>(0, span)(random_);
        std::this_thread::sleep_for(std::chrono::microseconds(micros));
        ::kill(run.pid, SIGKILL);
      }
      ::waitpid(run.pid, &status, 0);
      if (!aimed && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        // Faster than measured this time: the script ended first. Its store is checked all the
        // same, and another run takes the kill.
        ++figures.finished;
        check(k, false, &resumeExpected);
        if (!failures.empty()) return;
        continue;
      }
      if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
        return fail("run " + std::to_string(attempt) + " ended with status " +
                    std::to_string(status) + " instead of the kill: " + readWhole(run.out));
      }
      ++k;
      ++figures.kills;
      figures.aimed += aimed;
      const std::string out = readWhole(run.out);
      if (out.rfind("level ", 0) != 0) {
        ++figures.beforeLevel;
      } else if (resumeExpected) {
        // The run started where the last one's store said it would.
        const std::string first = out.substr(0, out.find('\n'));
        ++figures.resumesChecked;
        if (first != "level " + std::to_string(*resumeExpected)) {
          fail("run " + std::to_string(k) + " resumed at \"" + first + "\", the store said level " +
               std::to_string(*resumeExpected));
        }
      }
      check(k, aimed, &resumeExpected);
      if (!failures.empty()) return;
    }
    // A last start that is not killed plays its level to the end.
    const fs::path last = work_ / "last.txt";
    std::ofstream(last) << kGuidesSeen << "level\nsolve\nwait 13\nexpect view MaskPanel/Theme_finishpanl active\n";
    GameRunResult r = runGameScript(work_, "last", readWhole(last));
    if (r.exitCode != 0) fail("the start after the last kill did not play: " + r.out + r.err);
    if (resumeExpected && r.out.rfind("level " + std::to_string(*resumeExpected) + "\n", 0) != 0)
      fail("the last start resumed elsewhere: " + r.out.substr(0, r.out.find('\n')));
  }

  Figures figures;
  std::vector<std::string> failures;

 private:
  void fail(std::string what) { failures.push_back(work_.filename().string() + ": " + what); }

  void check(int k, bool aimed, std::optional<long long>* resume) {
    const std::string at = "after kill " + std::to_string(k) + ": ";
    const fs::path file = work_ / "data" / "preferences.db";
    if (!fs::exists(file)) return;  // killed before the store was made
    Saved s = readSaved(file);
    if (s.integrity != "ok") return fail(at + "integrity_check says " + s.integrity);
    const long long finish = s.finish.value_or(0);
    const long long now = s.now.value_or(finish);
    if (finish < finished_) {
      return fail(at + "FinishLevel went back from " + std::to_string(finished_) + " to " +
                  std::to_string(finish));
    }
    finished_ = finish;
    figures.levelReached = std::max(figures.levelReached, finish);
    if (now < finish || now > finish + 1) {
      return fail(at + "NowLevel " + std::to_string(now) + " beside FinishLevel " +
                  std::to_string(finish));
    }
    // The next start resumes here, whatever is checked below.
    *resume = now;
    if (s.record) {
      // Past the levels whose words are known the record cannot be checked, but where the next
      // run resumes still can.
      if (now >= static_cast<long long>(levels_.size())) {
        *resume = now;
        return;
      }
      const std::size_t found = foundInRecord(*s.record);
      const std::size_t words = levels_[static_cast<std::size_t>(now)].size();
      if (found >= words) {
        return fail(at + "the record \"" + *s.record + "\" lists every word of level " +
                    std::to_string(now + 1));
      }
    } else if (aimed && now == finish && s.now) {
      // Killed between the saves: neither half landed, so the record before the last word
      // is still there (levels here have two words or more).
      if (levels_[static_cast<std::size_t>(now)].size() > 1)
        return fail(at + "an aimed kill left no record for level " + std::to_string(now + 1));
    }
  }

  fs::path work_;
  const std::vector<std::vector<std::string>>& levels_;
  std::mt19937 random_;
  long long finished_ = 0;
};

TEST(KillTest, KilledWhileSolvingLevelsTheGameNeverLosesOrTrapsProgress) {
  const auto levels = boardWords(kKnownLevels);
  ASSERT_EQ(levels.size(), static_cast<std::size_t>(kKnownLevels));
  const fs::path root = fs::temp_directory_path() / ("e2e_kill_" + std::to_string(::getpid()));
  const unsigned seed = std::random_device{}();
  std::vector<std::unique_ptr<Chain>> chains;
  for (int i = 0; i < kChains; ++i) {
    chains.push_back(
        std::make_unique<Chain>(root / ("chain" + std::to_string(i)), levels, seed + i));
  }
  const auto began = std::chrono::steady_clock::now();
  std::vector<std::thread> threads;
  for (auto& chain : chains) threads.emplace_back([&chain] { chain->play(kKillsPerChain); });
  for (std::thread& t : threads) t.join();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

  Figures total;
  bool failed = false;
  for (auto& chain : chains) {
    for (const std::string& f : chain->failures) ADD_FAILURE() << f << " (seed " << seed << ")";
    failed = failed || !chain->failures.empty();
    total.kills += chain->figures.kills;
    total.aimed += chain->figures.aimed;
    total.beforeLevel += chain->figures.beforeLevel;
    total.resumesChecked += chain->figures.resumesChecked;
    total.finished += chain->figures.finished;
    total.levelReached = std::max(total.levelReached, chain->figures.levelReached);
  }
  std::printf(
      "kill test: %d kills (%d aimed between the last word's saves, %d before the first level "
      "was on screen), %d runs ended before their kill, %d resumes checked against the store, "
      "furthest level %lld, %.1f s, seed %u\n",
      total.kills, total.aimed, total.beforeLevel, total.finished, total.resumesChecked,
      total.levelReached + 1, seconds, seed);
  EXPECT_EQ(total.kills, kChains * kKillsPerChain);
  if (!failed) fs::remove_all(root);
}

}  // namespace
}  // namespace lantern::testing

namespace lantern::testing {
namespace {

// A second copy of the game on a data folder in use says so and stops, leaving the first one's
// progress alone.
TEST(SecondCopy, IsRefusedAtStartWithAClearMessage) {
  const fs::path work = fs::temp_directory_path() / ("e2e_second_" + std::to_string(::getpid()));
  fs::remove_all(work);
  fs::create_directories(work / "data");
  std::string error;
  auto first = DataDirLock::acquire(work / "data", &error);
  ASSERT_NE(first, nullptr) << error;
  GameRunResult r = runGameScript(work, "second", "level\n");
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_NE(r.err.find("another copy of Lantern Letters"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find((work / "data").string()), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(work / "data" / "preferences.db"));
  first.reset();
  GameRunResult again = runGameScript(work, "again", "level\n");
  EXPECT_EQ(again.exitCode, 0) << again.err;
  fs::remove_all(work);
}

}  // namespace
}  // namespace lantern::testing

namespace lantern::testing {
namespace {

// The last level of every Bible page, as the game reads the shipped text.
std::vector<int> pageEnds() {
  auto prefs = Preferences::inMemory();
  Resources resources(defaultResourceRoot());
  platform() = Platform{};
  platform().prefs = prefs.get();
  platform().resources = &resources;
  Engine::resetStatics();
  ReadBible::init();
  std::vector<int> ends = ReadBible::SectionOfLevel;
  Engine::resetStatics();
  platform() = Platform{};
  return ends;
}

// Every key of a store as text, read without changing the file.
std::map<std::string, std::string> storedKeys(const fs::path& file) {
  std::map<std::string, std::string> keys;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &stmt, nullptr) == SQLITE_OK) {
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        auto text = [&](int i) {
          auto t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
          return std::string(t ? t : "");
        };
        keys[text(0)] = text(1);
      }
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return keys;
}

long long keyInt(const std::map<std::string, std::string>& keys, const std::string& key,
                 long long missing) {
  auto it = keys.find(key);
  return it == keys.end() ? missing : std::stoll(it->second);
}

// Letters shown in a saved in-level record (every entry after ";" that is not "0").
int revealedLetters(const std::map<std::string, std::string>& keys) {
  auto it = keys.find("EnglishFinishWord");
  if (it == keys.end()) return 0;
  const std::string& record = it->second;
  const std::size_t semi = record.find(';');
  if (semi == std::string::npos) return 0;
  int n = 0;
  for (std::size_t i = semi + 1; i < record.size(); ++i) n += record[i] != '0' && record[i] != ',';
  return n;
}

enum class Moment { LevelEnd, Hint, KeyTool, DictionaryWord };

struct Trial {
  Moment moment;
  bool aimed;     // killed by the game's own test point between the saves
  double after;   // else: game seconds after the action before the kill
};

// Kills at random moments of a level end (within two seconds after its last word) and of
// purchases, on a level that ends a Bible page. After each kill the level is either wholly
// unfinished (same level, same coins) or wholly finished (next level, the chapter gift paid), and
// no coin is spent without what it bought; the next start resumes where the store says.
TEST(KillTest, ALevelEndOrAPurchaseIsSavedWhollyOrNotAtAll) {
  const std::vector<int> ends = pageEnds();
  // A page end late enough for the key tool (its first level is 16).
  auto endIt = std::find_if(ends.begin(), ends.end(), [](int e) { return e >= 17; });
  ASSERT_NE(endIt, ends.end());
  const int level = *endIt;
  const fs::path root = fs::temp_directory_path() / ("e2e_kill_end_" + std::to_string(::getpid()));
  fs::remove_all(root);
  GameRunResult strategy = runGameScript(root / "strategy", "s", "strategy\n");
  ASSERT_EQ(strategy.exitCode, 0) << strategy.err;
  const std::size_t at = strategy.out.find("hintPrice=");
  ASSERT_NE(at, std::string::npos) << strategy.out;
  const int hintPrice = std::stoi(strategy.out.substr(at + 10));
  constexpr int kStart = 1000;
  constexpr int kKeyToolPrice = 250;

  std::mt19937 random(std::random_device{}());
  std::vector<Trial> trials;
  auto moment = [&](double most) { return std::uniform_int_distribution(0, 120)(random) * most / 120; };
  for (int i = 0; i < 14; ++i) trials.push_back({Moment::LevelEnd, false, moment(2.0)});
  for (int i = 0; i < 3; ++i) trials.push_back({Moment::LevelEnd, true, 0});
  for (Moment m : {Moment::Hint, Moment::KeyTool, Moment::DictionaryWord}) {
    for (int i = 0; i < 6; ++i) trials.push_back({m, false, moment(1.0)});
    for (int i = 0; i < 2; ++i) trials.push_back({m, true, 0});
  }

  const std::string setUp = std::string(kGuidesSeen) +
                            "setpref EnglishFinishLevel int " + std::to_string(level) +
                            "\nsetpref EnglishNowLevel int " + std::to_string(level) +
                            "\nsetpref EnglishSpecialWord int " + std::to_string(level) +
                            "\nsetpref TotalCoin int " + std::to_string(kStart) + "\nlevel\nwait 2\n";
  std::vector<std::string> failures;
  std::mutex failuresMutex;
  std::atomic<int> done{0};  // trials that found the level finished or the purchase made
  auto runTrial = [&](int n, const Trial& t) {
    const fs::path work = root / ("t" + std::to_string(n));
    std::string action;
    switch (t.moment) {
      case Moment::LevelEnd: action = "solve\n"; break;
      case Moment::Hint: action = "tap buttons/hint\n"; break;
      case Moment::KeyTool: action = "tap buttons/keytool/buykey\n"; break;
      case Moment::DictionaryWord:
        // The level's word list on its completion panel: a word's meanings for 20 coins.
        action =
            "solve\nwait 13\ntap MaskPanel/Theme_finishpanl/dictionary\nwait 1\n"
            "tap MaskPanel/Theme_LevelDictionaryPanel/body/viewport/context/DictionaryItem/buy\n";
        break;
    }
    const std::string killAt =
        !t.aimed ? "" : t.moment == Moment::LevelEnd ? "last-word-saves" : "purchase-saves";
    const std::string script =
        setUp + action + (t.aimed ? "wait 3\n" : "wait " + std::to_string(t.after) + "\nkill\n");
    fs::create_directories(work);
    std::ofstream(work / "script.txt") << script;
    auto run = start(work, work / "script.txt", killAt, n);
    int status = 0;
    ::waitpid(run.pid, &status, 0);
    std::string what = "trial " + std::to_string(n) + " (" +
                       (t.moment == Moment::LevelEnd ? "level end"
                        : t.moment == Moment::Hint   ? "hint"
                        : t.moment == Moment::KeyTool ? "key tool"
                                                      : "dictionary word") +
                       (t.aimed ? ", aimed" : ", after " + std::to_string(t.after) + " s") + "): ";
    auto fail = [&](const std::string& why) {
      std::lock_guard lock(failuresMutex);
      failures.push_back(what + why + "\n" + readWhole(run.out));
    };
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
      return fail("ended with status " + std::to_string(status) + " instead of the kill");
    }
    const auto keys = storedKeys(work / "data" / "preferences.db");
    const long long finish = keyInt(keys, "EnglishFinishLevel", 0);
    const long long now = keyInt(keys, "EnglishNowLevel", 0);
    const long long coins = keyInt(keys, "TotalCoin", -1);
    switch (t.moment) {
      case Moment::LevelEnd: {
        const bool untouched = finish == level && now == level && coins == kStart;
        const bool finished = finish == level + 1 && now == level + 1 && coins >= kStart + 20 &&
                              coins <= kStart + 29 && !keys.count("EnglishFinishWord") &&
                              keys.count("EnglishBibleLine") &&
                              keyInt(keys, "EnglishBibleLine", -1) >= 0;
        done += finished;
        if (!untouched && !finished) {
          return fail("FinishLevel " + std::to_string(finish) + ", NowLevel " +
                      std::to_string(now) + ", coins " + std::to_string(coins) + " for level " +
                      std::to_string(level));
        }
        break;
      }
      case Moment::Hint: {
        const int letters = revealedLetters(keys);
        const bool untouched = coins == kStart && letters == 0;
        const bool bought = coins == kStart - hintPrice && letters == 1;
        done += bought;
        if ((!untouched && !bought) || now != level) {
          return fail("coins " + std::to_string(coins) + " with " + std::to_string(letters) +
                      " letters revealed (price " + std::to_string(hintPrice) + ")");
        }
        break;
      }
      case Moment::DictionaryWord: {
        // After the level's end (its gift of 20 to 29 paid): the word bought with 20 of them, or
        // not at all.
        auto it = keys.find("PurchasedWord1_0");
        const bool word = it != keys.end() && !it->second.empty();
        const bool untouched = coins >= kStart + 20 && coins <= kStart + 29 && !word;
        const bool bought = coins >= kStart && coins <= kStart + 9 && word;
        done += bought;
        if ((!untouched && !bought) || now != level + 1) {
          return fail("coins " + std::to_string(coins) + ", a word " + (word ? "" : "not ") +
                      "bought, NowLevel " + std::to_string(now));
        }
        break;
      }
      case Moment::KeyTool: {
        const bool tool = keyInt(keys, "KeyNumLevel1_0", -1) == level;
        const bool untouched = coins == kStart && !tool;
        const bool bought = coins == kStart - kKeyToolPrice && tool;
        done += bought;
        if ((!untouched && !bought) || now != level) {
          return fail("coins " + std::to_string(coins) + ", key tool " + (tool ? "" : "not ") +
                      "recorded for the level");
        }
        break;
      }
    }
    // The next start resumes the level the store names.
    GameRunResult again = runGameScript(work, "again", "level\n");
    if (again.exitCode != 0 || again.out.rfind("level " + std::to_string(now) + "\n", 0) != 0) {
      return fail("the next start: " + again.out.substr(0, again.out.find('\n')) + again.err);
    }
  };
  std::vector<std::thread> threads;
  constexpr int kThreads = 4;
  for (int w = 0; w < kThreads; ++w) {
    threads.emplace_back([&, w] {
      for (int n = w; n < static_cast<int>(trials.size()); n += kThreads) runTrial(n, trials[n]);
    });
  }
  for (std::thread& th : threads) th.join();
  for (const std::string& f : failures) ADD_FAILURE() << f;
  std::printf(
      "level-end and purchase kills: %zu trials on level %d, which ends a page; %d found it done\n",
      trials.size(), level + 1, done.load());
  EXPECT_GT(done.load(), 0) << "no kill came after a save";
  if (failures.empty()) fs::remove_all(root);
}

// A paid free-coin video saves its coins with its count: killed while its reward panel is open,
// before or while it is claimed, the next start has the coins exactly once, and nothing pays
// them again.
TEST(KillTest, AFreeCoinVideoKilledWithItsRewardPanelOpenKeepsItsCoinsOnce) {
  const fs::path root = fs::temp_directory_path() / ("e2e_kill_video_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  const fs::path fills = root / "fills.txt";
  // Rewarded videos fill half a second after each show; no interstitial ever fills.
  std::ofstream(fills) << "mediation 0\nreward fill 0.5\n";
  const std::vector<std::string> ads = {"--ads", "test", "--ads-script", fills.string()};
  GameRunResult strategy = runGameScript(root / "strategy", "s", "strategy\n", ads);
  ASSERT_EQ(strategy.exitCode, 0) << strategy.err;
  const std::size_t at = strategy.out.find("chelue.freecoin=");
  ASSERT_NE(at, std::string::npos) << strategy.out;
  const int freecoin = std::stoi(strategy.out.substr(at + 16));
  ASSERT_GT(freecoin, 0);
  constexpr int kStart = 100;

  struct Case {
    const char* name;
    std::string beforeKill;
  };
  const Case cases[] = {
      {"panel open, not claimed", ""},
      {"coins in flight after the claim", "tap MaskPanel/Theme_jianglipanl/claim\nwait 0.3\n"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path work = root / ("c" + std::to_string(n++));
    const std::string script = std::string(kGuidesSeen) + "setpref TotalCoin int " + std::to_string(kStart) +
                               "\nwait 2.5\nexpect view freevideo/button active\ntap freevideo/button\nwait 1\n"
                               "ad finish\nwait 1.5\nexpect view MaskPanel/Theme_jianglipanl active\n" +
                               c.beforeKill + "kill\n";
    const GameRunResult killed = runGameScript(work, "killed", script, ads);
    ASSERT_EQ(killed.exitCode, 128 + SIGKILL) << killed.out << killed.err;
    const auto keys = storedKeys(work / "data" / "preferences.db");
    EXPECT_EQ(keyInt(keys, "IncentiveNum1_0", 0), 1);
    EXPECT_EQ(keyInt(keys, "TotalCoin", -1), kStart + freecoin) << "the coins of the paid video";
    EXPECT_TRUE(keys.count("Freetime"));
    // The next start: the coins there once, no reward panel, and they stay once after a while.
    const GameRunResult again =
        runGameScript(work, "again",
                      "expect pref TotalCoin == " + std::to_string(kStart + freecoin) +
                          "\nwait 3\nexpect view MaskPanel inactive\nexpect pref TotalCoin == " +
                          std::to_string(kStart + freecoin) + "\nexpect pref IncentiveNum1_0 == 1\n",
                      ads);
    EXPECT_EQ(again.exitCode, 0) << again.out << again.err;
  }
  if (!HasFailure()) fs::remove_all(root);
}

}  // namespace
}  // namespace lantern::testing
