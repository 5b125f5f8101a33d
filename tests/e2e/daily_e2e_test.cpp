// The daily puzzle played by the real game: the same puzzle in two fresh data folders on one day,
// a daily puzzle that leaves every key of the normal progress as it was, and a kill in the middle
// of a puzzle that the same day resumes.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "e2e/e2e_support.h"

namespace lantern::testing {
namespace {

namespace fs = std::filesystem;

// Starts a script on a fixed morning with the saved values of a player past the first-time steps.
// They stay in the data folder, so later runs on the same folder leave this prefix out. It also
// sets NoticeState to 0, which a script that needs reminders must set back to 1 afterwards.
constexpr const char* kGuidesSeen =
    "clock at 2027-03-10 09:00:00\n"
    "setpref KeyGuide1_0 int -1\nsetpref PlayGuide int 1\nsetpref HintGuide1_0 int 1\n"
    "setpref GiftDay1_0 string 12/31/9999\nsetpref SignInDate string 12/31/9999\nsetpref rted int 1\n"
    "setpref MulHintLevel1_0 int -1\nsetpref NoticeState int 0\n";

// Only clears the path and does not create it. The process id keeps test processes running side by
// side apart, while a name used again within one process wipes what the earlier use left there.
fs::path workDir(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("daily_e2e_" + std::to_string(::getpid()) + "_" + name);
  fs::remove_all(dir);
  return dir;
}

// The words the level on screen prints with `level`, open ones only.
std::vector<std::string> openWords(const std::string& out) {
  std::vector<std::string> words;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    // The marker has to end the line: in "DOLT open" it is found at 4, and 4 + 5 is the line's
    // length of 9. A daily line's "state=open" has no space before the word, so it is not taken
    // for a board word.
    const std::size_t at = line.find(" open");
    if (at != std::string::npos && at + 5 == line.size()) words.push_back(line.substr(0, at));
  }
  return words;
}

// Gives the first daily line of the output, or an empty string if none matches. To read a later
// one, the caller must cut the output at that line first.
std::string dailyLine(const std::string& out) {
  std::smatch m;
  static const std::regex line("daily date=[0-9-]+ letters=[A-Z]+ state=(open|done) streak=[0-9]+ best=[0-9]+");
  return std::regex_search(out, m, line) ? m.str() : "";
}

// Every saved value of a data folder, through the game's own export.
std::map<std::string, std::string> savedValues(const fs::path& work) {
  const fs::path file = work / "export.json";
  // Tests call this twice on one folder. Without the removal, an export that failed the second
  // time would hand back the first call's values as if nothing had changed.
  fs::remove(file);
  std::vector<std::string> args = {LANTERN_GAME_BINARY, "--data-dir", (work / "data").string(), "--export",
                                   file.string()};
  // The pointers lead into the strings of args, so args must stay alive and unchanged until the
  // spawn. The null at the end is how posix_spawn finds the end of the list.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return {};
  int status = 0;
  // The export is read only after the process has ended, so a half-written file is never parsed.
  waitpid(pid, &status, 0);
  std::map<std::string, std::string> values;
  // With exceptions turned off, a missing or broken export parses to a discarded value. That is
  // not an object, so the result is an empty map and the caller's own checks fail.
  const nlohmann::json j = nlohmann::json::parse(readWhole(file), nullptr, false);
  if (!j.is_object() || !j.contains("values")) return values;
  // The whole entry is kept as JSON text, type included, so a key that changes from int to string
  // counts as changed even if its value looks the same.
  for (const auto& [key, v] : j["values"].items()) values[key] = v.dump();
  return values;
}

TEST(DailyE2e, TwoFreshDataFoldersGetTheSamePuzzleOnOneDayAndTheNextDayAnother) {
  std::string lines[2];
  for (int i = 0; i < 2; ++i) {
    const fs::path work = workDir("fresh" + std::to_string(i));
    // Both days are asked for in one run, so each output holds two daily lines, the one for
    // 2027-03-10 first.
    const GameRunResult r = runGameScript(work, "daily", "clock at 2027-03-10 09:00:00\ndaily\nclock +1d\ndaily\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    lines[i] = r.out;
    fs::remove_all(work);
  }
  EXPECT_EQ(dailyLine(lines[0]), dailyLine(lines[1]));
  // Two outputs without any daily line would also compare equal as empty strings; asking for the
  // date rules that out.
  EXPECT_NE(dailyLine(lines[0]).find("daily date=2027-03-10 letters="), std::string::npos) << lines[0];
  EXPECT_NE(dailyLine(lines[0]).find("state=open streak=0 best=0"), std::string::npos) << lines[0];
  // The second line of each run: the next day.
  const std::string next0 = lines[0].substr(lines[0].find("daily date=2027-03-11"));
  const std::string next1 = lines[1].substr(lines[1].find("daily date=2027-03-11"));
  EXPECT_EQ(dailyLine(next0), dailyLine(next1));
  EXPECT_NE(dailyLine(lines[0]), dailyLine(next0));
}

// Takes a snapshot of the saved values with a normal level half done, plays a daily puzzle to its
// end in the same folder, then compares a second snapshot with the first.
TEST(DailyE2e, ADailyPuzzleLeavesEveryKeyOfTheNormalProgressAsItWas) {
  const fs::path work = workDir("isolation");
  // Normal progress in the middle of a level: a word found, a hint taken.
  const std::string setUp = std::string(kGuidesSeen) +
                            "setpref EnglishFinishLevel int 40\nsetpref EnglishNowLevel int 40\n"
                            "setpref TotalCoin int 2000\nframes 30\nlevel\n";
  GameRunResult r = runGameScript(work, "setup", setUp);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> normal = openWords(r.out);
  // One word gets swiped next, so a second must remain or that swipe would finish the level and
  // leave no half-done state to protect.
  ASSERT_GE(normal.size(), 2u) << r.out;
  r = runGameScript(work, "normal", "frames 30\nswipe " + normal[0] + "\nwait 2\ntap buttons/shuffle\nwait 2\ntap buttons/hint\nwait 2\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::map<std::string, std::string> before = savedValues(work);
  ASSERT_TRUE(before.count("EnglishFinishWord")) << "the normal level is half done";

  // The daily puzzle: a word, a hint, the key tool, then every word; the card's OK leads home.
  r = runGameScript(work, "daily1", "frames 30\ndaily play\nframes 60\nlevel\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // This run only reads the puzzle's words. The next run opens the same day's puzzle in the same
  // folder, so the first of them can be swiped there.
  const std::vector<std::string> daily = openWords(r.out);
  ASSERT_GE(daily.size(), 2u) << r.out;
  r = runGameScript(work, "daily2",
                    "frames 30\ndaily play\nframes 60\nswipe " + daily[0] +
                        "\nwait 2\ntap buttons/shuffle\nwait 2\ntap buttons/hint\nwait 2\ntap buttons/keytool\nwait 2\nsolve\nwait 10\n"
                        "expect view MaskPanel/Theme_DailyCard active\ntap MaskPanel/Theme_DailyCard/ok\nwait 3\n"
                        "expect screen Start_0\ndaily\nevents DailyPuzzle\n");
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("state=done streak=1 best=1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(R"(event analytics "DailyPuzzle" "streak"="1")"), std::string::npos) << r.out;
  const std::map<std::string, std::string> after = savedValues(work);

  // What a daily puzzle may change: its own keys, the wallet, the player's statistics and
  // achievements (which count all play), and what every start changes.
  const std::set<std::string> shared = {"TotalCoin", "LaunchCount", "ActiveTime1_0"};
  // rfind with position 0 is a prefix test: "DailyStreak" is left out of the comparison,
  // "EnglishFinishWord" is held to it. A new key that daily play may change has to fit a prefix
  // here or join the shared set.
  auto normalKey = [&](const std::string& k) {
    return k.rfind("Daily", 0) != 0 && k.rfind("Stats", 0) != 0 && k.rfind("Achieved_", 0) != 0 && !shared.count(k);
  };
  // The comparison needs both directions: this loop catches keys that vanished or changed, the one
  // after it catches keys the daily puzzle added.
  for (const auto& [key, value] : before) {
    if (!normalKey(key)) continue;
    auto it = after.find(key);
    ASSERT_NE(it, after.end()) << key << " went";
    EXPECT_EQ(it->second, value) << key;
  }
  for (const auto& [key, value] : after) {
    if (normalKey(key)) {
      EXPECT_TRUE(before.count(key)) << key << " = " << value << " is new";
    }
  }
  // The expected text is nlohmann's compact dump, with the names in alphabetical order and no
  // spaces.
  EXPECT_EQ(after.at("DailyStreak"), R"({"type":"int","value":1})");
  EXPECT_TRUE(after.count("DailyKeyNum")) << "the key tool was bought for the puzzle";
  fs::remove_all(work);
}

// Four runs share one data folder: the first lists the words, the second is killed after finding
// one, and the last two open the game later the same day and on the following day.
TEST(DailyE2e, AKillInTheMiddleOfAPuzzleResumesItTheSameDayAndNotTheNext) {
  const fs::path work = workDir("kill");
  GameRunResult r = runGameScript(work, "words", std::string(kGuidesSeen) + "daily play\nframes 60\nlevel\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> words = openWords(r.out);
  ASSERT_GE(words.size(), 2u) << r.out;

  // Found a word, then killed while the game runs on.
  const fs::path script = work / "killed.txt";
  // The printed preference is the signal that the swipe has been handled. The huge frame count
  // after it keeps the game running, so the kill lands in mid-play and not after a normal exit.
  std::ofstream(script) << "daily play\nframes 60\nswipe " << words[0]
                        << "\nwait 2\npref DailyFinishWord\nframes 5000000\n";
  const fs::path out = work / "killed.out";
  // Started by hand because the test needs the process id while the game is still running.
  std::vector<std::string> args = {LANTERN_GAME_BINARY, "--headless", "--seed", "7", "--data-dir",
                                   (work / "data").string(), "--script", script.string(), "--start", "Game_0"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // The time limit keeps a game that never prints the line from hanging the test; the check after
  // the kill then fails and shows the output.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (readWhole(out).find("DailyFinishWord=") == std::string::npos && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // SIGKILL cannot be caught, so the game gets no chance to save on the way out. Only what it had
  // already written can be resumed.
  kill(pid, SIGKILL);
  int status = 0;
  // Waiting here makes sure the killed process is gone before the next run opens the same data
  // folder.
  waitpid(pid, &status, 0);
  // The loop above stops at the key's name alone, which an absent value would print too, so the
  // word itself is checked here.
  ASSERT_NE(readWhole(out).find("DailyFinishWord=" + words[0]), std::string::npos) << readWhole(out);

  // The same day: the word is found again at once. The calendar continues from the last run's
  // day (the scripts pin 09:00 and the games' time only adds minutes).
  r = runGameScript(work, "resumed", "clock at 2027-03-10 10:00:00\ndaily play\nframes 60\nlevel\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find(words[0] + " found"), std::string::npos) << r.out;
  // The next day another puzzle starts, with nothing of yesterday's record.
  r = runGameScript(work, "nextday", "clock at 2027-03-11 10:00:00\ndaily play\nframes 60\nlevel\npref DailyFinishWord\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The line break in the pattern limits it to lines that end in "found", the form a solved word
  // has in the level listing.
  EXPECT_EQ(r.out.find(" found\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("DailyFinishWord=<absent>"), std::string::npos) << r.out;
  fs::remove_all(work);
}

// The reminders a data folder holds, as --notifications lists them.
std::string reminders(const fs::path& work) {
  const fs::path out = work / "reminders.out";
  std::vector<std::string> args = {LANTERN_GAME_BINARY, "--data-dir", (work / "data").string(), "--notifications"};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) return "";
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  waitpid(pid, &status, 0);
  return readWhole(out);
}

TEST(DailyE2e, LeavingWithTodaysPuzzleUnsolvedAddsItsReminderUnderTheRemindersSwitch) {
  const std::string daily = "20:00:00  Lantern Letters: Today's daily puzzle is waiting for you.";
  // Each case removes one condition for the reminder: at 21:00 the 20:00 slot has passed, the
  // switch is off, or the puzzle is done. The solved case turns the switch back on after the
  // shared prefix, or the missing reminder would prove nothing about solving.
  struct Case {
    const char* name;
    std::string script;
    bool reminded;
  } cases[] = {
      {"unsolved in the morning", "clock at 2027-03-10 09:00:00\nframes 10\npause\nframes 5\n", true},
      {"unsolved after eight", "clock at 2027-03-10 21:00:00\nframes 10\npause\nframes 5\n", false},
      {"reminders switched off", "clock at 2027-03-10 09:00:00\nsetpref NoticeState int 0\nframes 10\npause\nframes 5\n", false},
      {"solved", std::string(kGuidesSeen) + "setpref NoticeState int 1\ndaily play\nframes 60\nsolve\nwait 10\npause\nframes 5\n", false},
  };
  for (const Case& c : cases) {
    const fs::path work = workDir("remind");
    const GameRunResult r = runGameScript(work, "leave", c.script);
    ASSERT_EQ(r.exitCode, 0) << c.name << r.err;
    const std::string listed = reminders(work);
    // The date is part of the search, so a reminder with the same text on another day does not
    // count as today's.
    EXPECT_EQ(listed.find("2027-03-10 " + daily) != std::string::npos, c.reminded) << c.name << "\n" << listed;
    // Comparing with a std::string compares the characters; two plain literals would compare
    // addresses. With the switch off, the configured reminders are not expected, so that case is
    // left out.
    if (c.name != std::string("reminders switched off")) {
      EXPECT_NE(listed.find("2027-03-11 20:00:00"), std::string::npos) << c.name << ": the configured reminders stay";
    }
    fs::remove_all(work);
  }
}

}  // namespace
}  // namespace lantern::testing
