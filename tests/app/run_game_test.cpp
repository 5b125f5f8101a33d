// A headless run end to end: the data folder, the store, the log, the context, the seeded
// generator, frames on the fake clock, and scenarios run through runGame.
#include "app/run_game.h"

#include "app/asset_location.h"
#include "platform/res/resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <random>

#include "platform/core/engine.h"
#include "platform/device/device.h"
#include "platform/platform.h"
#include "platform/store/log.h"
#include "platform/store/preferences.h"
#include "state/share_class.h"
#include "fixtures/scoped_env.h"

namespace lantern {
namespace {

namespace fs = std::filesystem;

// Opens real headless runs in a temporary data folder and checks what they leave behind: files,
// platform pointers, log lines, messages and exit codes. Tests either hold a GameRun and step it
// by hand, or go through runScript, which hands a scenario to runGame and keeps its output. Both
// start from options_, which a test changes before opening. Several tests end a run first and then
// look at the folder or the globals, so the scope of the run matters.
class RunGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and test name keep tests apart when several processes run them at the same
    // time.
    dir_ =
        fs::temp_directory_path() / ("run_game_" + std::to_string(::getpid()) + "_" + info->name());
    fs::remove_all(dir_);
    options_.dataDir = dir_ / "data";
    options_.headless = true;
    options_.seed = 42;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The data folder outlives the call, so a second script in the same test sees what the first one
  // stored. out_ and err_ hold the latest run's output.
  int runScript(const std::string& text) {
    fs::create_directories(dir_);
    fs::path script = dir_ / "script.txt";
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // runGame reads it.
    std::ofstream(script) << text;
    // The script goes into a copy, which leaves options_ usable for opening a run without one.
    Options o = options_;
    o.script = script.string();
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    int code = runGame(o);
    out_ = ::testing::internal::GetCapturedStdout();
    err_ = ::testing::internal::GetCapturedStderr();
    return code;
  }

  fs::path dir_;
  Options options_;
  std::string out_, err_;
};

TEST_F(RunGameTest, OpensTheDataFolderAndFillsTheContextUntilItEnds) {
  std::string error;
  {
    auto run = GameRun::open(options_, &error);
    ASSERT_TRUE(run) << error;
    EXPECT_TRUE(fs::is_directory(options_.dataDir)) << "made on first use";
    EXPECT_TRUE(fs::exists(options_.dataDir / "preferences.db"));
    EXPECT_TRUE(fs::exists(options_.dataDir / kLogFileName));
    Platform& p = platform();
    EXPECT_EQ(p.engine, &run->engine());
    EXPECT_EQ(p.prefs, &run->prefs());
    EXPECT_NE(p.resources, nullptr);
    EXPECT_NE(p.reader, nullptr);
    EXPECT_NE(p.device, nullptr);
    EXPECT_NE(p.audio, nullptr);
    EXPECT_NE(p.http, nullptr);
    EXPECT_EQ(p.dataDir, options_.dataDir);
    // Written in this run and read back through a newly opened store after the run has ended,
    // which shows the value reached the disk.
    run->prefs().setInt("TotalCoin", 9);
  }
  EXPECT_EQ(platform().engine, nullptr) << "nothing points at a finished run";
  EXPECT_EQ(platform().prefs, nullptr);
  auto prefs = Preferences::open(options_.dataDir / "preferences.db");
  EXPECT_EQ(prefs->getInt("TotalCoin"), 9);
}

TEST_F(RunGameTest, TheSeedMakesTheGeneratorRepeatable) {
  std::string error;
  std::vector<unsigned> first, second;
  // The first run is destroyed at the end of its pass, so the second opens the same folder afresh
  // and must repeat the five draws.
  for (auto* draws : {&first, &second}) {
    auto run = GameRun::open(options_, &error);
    ASSERT_TRUE(run) << error;
    EXPECT_EQ(run->seed(), 42u);
    for (int i = 0; i < 5; ++i) draws->push_back(run->engine().random()());
  }
  EXPECT_EQ(first, second);

  options_.seed.reset();
  // The capture starts before the run opens, because the chosen seed is logged while it opens.
  LogCapture log;
  auto run = GameRun::open(options_, &error);
  ASSERT_TRUE(run) << error;
  EXPECT_TRUE(log.contains("random seed " + std::to_string(run->seed())));
}

TEST_F(RunGameTest, HeadlessFramesRunOnTheFakeClockAndStopWhenTheGameQuits) {
  std::string error;
  auto run = GameRun::open(options_, &error);
  ASSERT_TRUE(run) << error;
  run->startGame();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(run->frame(1.0 / 60));
  EXPECT_EQ(run->engine().frameCount(), 3u);
  // The clock steps before each frame, so a wait of one second includes what falls due at 1 s.
  EXPECT_NEAR(run->engine().time(), 3.0 / 60, 1e-9);

  // A paused frame returns true but is not counted. Its second still enters the clock: 3/60 + 1 +
  // 1/60 gives the 4/60 + 1 checked below.
  run->engine().pauseApp(true);
  EXPECT_TRUE(run->frame(1.0));
  EXPECT_EQ(run->engine().frameCount(), 3u) << "no frames in the background";
  run->engine().pauseApp(false);
  EXPECT_TRUE(run->frame(1.0 / 60));
  EXPECT_NEAR(run->engine().time(), 4.0 / 60 + 1.0, 1e-9) << "but its time passed";

  // Quitting shows in the result of the next frame call, which is how a loop around frame learns
  // to stop.
  platform().device->quit();
  EXPECT_FALSE(run->frame(1.0 / 60));
  EXPECT_TRUE(run->quitRequested());
}

TEST_F(RunGameTest, TheGamesScreenshotIsAPictureInTheDataFolder) {
  std::string error;
  auto run = GameRun::open(options_, &error);
  ASSERT_TRUE(run) << error;
  run->startGame();
  ASSERT_TRUE(run->frame(1.0 / 60));
  // The game names the file only; headless, the frame is drawn offscreen for it.
  ASSERT_TRUE(platform().device->captureScreen("share/level.png"));
  // The relative name lands under the data folder. The test does not make the share folder itself.
  const fs::path png = options_.dataDir / "share" / "level.png";
  ASSERT_TRUE(fs::is_regular_file(png));
  std::ifstream in(png, std::ios::binary);
  char magic[8] = {};
  in.read(magic, sizeof magic);
  // The buffer has no terminating zero, so its length is given. It starts zeroed, so a file
  // shorter than the eight signature bytes cannot match.
  EXPECT_EQ(std::string(magic, sizeof magic), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_GT(fs::file_size(png), 1000u) << "a whole frame, not an empty picture";
}

TEST_F(RunGameTest, GoingToTheBackgroundFoldsTheStoreIntoItsFile) {
  std::string error;
  auto run = GameRun::open(options_, &error);
  ASSERT_TRUE(run) << error;
  run->prefs().setInt("TotalCoin", 77);
  // The run stays open while the file is copied, so the value must have been written by the pause
  // and not by closing the store.
  run->engine().pauseApp(true);
  // The main file alone, as a backup tool copying only it would see.
  fs::path copy = dir_ / "copy.db";
  // Opening a copy under another name keeps files lying beside the original from supplying the
  // value.
  fs::copy_file(options_.dataDir / "preferences.db", copy);
  EXPECT_EQ(Preferences::open(copy)->getInt("TotalCoin"), 77);
}

TEST_F(RunGameTest, TheSupportMailGetsTheScreensPixelSize) {
  std::string error;
  {
    auto run = GameRun::open(options_, &error);
    ASSERT_TRUE(run) << error;
    // Calling an empty function would throw, so the test stops here if none is plugged in.
    ASSERT_TRUE(ShareClass::screenPixels);
    // Headless, the screen is the picture its screenshots are drawn at.
    EXPECT_EQ(ShareClass::screenPixels(), (std::pair{540, 960}));
  }
  EXPECT_FALSE(ShareClass::screenPixels) << "unplugged with its run";
}

TEST_F(RunGameTest, UnusableDataFolderCannotStart) {
  fs::create_directories(dir_);
  std::ofstream(dir_ / "file") << "x";
  // A regular file stands where the parent folder should be, so creation fails whatever the user's
  // permissions are.
  options_.dataDir = dir_ / "file" / "data";
  std::string error;
  EXPECT_FALSE(GameRun::open(options_, &error));
  EXPECT_NE(error.find("cannot create the data folder"), std::string::npos) << error;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(runGame(options_), kExitCannotStart);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find(options_.dataDir.string()),
            std::string::npos);
}

// Without a desktop session the game says so once, in its own words, and stops with the exit
// code that means exactly that: whether SDL found only a driver that shows nothing, or the
// environment names no display at all (then SDL is not asked, and the Wayland library's complaint
// about XDG_RUNTIME_DIR never reaches the player).
TEST_F(RunGameTest, WithoutADisplayTheGameSaysSoOnceAndStopsWithItsOwnCode) {
  EXPECT_FALSE(isDisplayDriver(nullptr));
  EXPECT_FALSE(isDisplayDriver("offscreen"));
  EXPECT_FALSE(isDisplayDriver("dummy"));
  EXPECT_TRUE(isDisplayDriver("x11"));
  EXPECT_TRUE(isDisplayDriver("wayland"));

  const std::string message = "no display found: run under a desktop session or use --headless";
  struct Case {
    const char* what;
    const char* videoDriver;
    const char* display;
  } cases[] = {
      {"SDL's offscreen driver", "offscreen", nullptr},
      {"no DISPLAY, WAYLAND_DISPLAY or XDG_RUNTIME_DIR", nullptr, nullptr},
      {"a DISPLAY no server answers", nullptr, ":97"},
  };
  // The fixture asks for headless, which needs no display, so the window path has to be chosen
  // here.
  options_.headless = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedEnv driver("SDL_VIDEODRIVER", c.videoDriver);
    ScopedEnv display("DISPLAY", c.display);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
    std::string error;
    int code = 0;
    // The third argument receives the exit code, so the caller can tell a missing display from
    // other failures to start.
    EXPECT_FALSE(GameRun::open(options_, &error, &code));
    EXPECT_EQ(error, message);
    EXPECT_EQ(code, kExitNoDisplay);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(runGame(options_), kExitNoDisplay);
    const std::string err = ::testing::internal::GetCapturedStderr();
    std::size_t count = 0;
    // Searching again from one past each hit counts the repeats: 0 would mean silence, and 2 that
    // both the opening and its caller printed the message.
    for (std::size_t at = err.find(message); at != std::string::npos; at = err.find(message, at + 1))
      ++count;
    EXPECT_EQ(count, 1u) << err;
    EXPECT_EQ(err.find("XDG_RUNTIME_DIR"), std::string::npos) << err;
    EXPECT_EQ(err.find("error:"), std::string::npos) << err;
  }
  EXPECT_NE(kExitNoDisplay, kExitCannotStart);
}

TEST_F(RunGameTest, WithoutItsAssetsTheGameSaysWhereItLookedAndCannotStart) {
  const char* old = std::getenv("LANTERN_ASSETS");
  // The value is copied because setenv may invalidate the text getenv returned; afterwards the old
  // pointer is just tested for null.
  const std::string saved = old ? old : "";
  const fs::path nowhere = dir_ / "no-assets";
  setenv("LANTERN_ASSETS", nowhere.c_str(), 1);
  std::string error;
  EXPECT_FALSE(GameRun::open(options_, &error));
  // The order is part of the message: a Resources folder inside the named one is tried first, then
  // the named folder itself.
  EXPECT_NE(error.find("no game assets found (from LANTERN_ASSETS); looked in " +
                       (nowhere / "Resources").string() + ", " + nowhere.string()),
            std::string::npos)
      << error;
  // A scenario does not run against nothing either: one line says why, before the data folder
  // or the log is touched.
  LogCapture log;
  EXPECT_EQ(runScript("frames 5\n"), kExitCannotStart);
  EXPECT_EQ(std::count(err_.begin(), err_.end(), '\n'), 1) << err_;
  // rfind with position 0 can match at the start and nowhere else, so this is a starts-with test.
  EXPECT_EQ(err_.rfind("lantern-letters: no game assets found", 0), 0u) << err_;
  EXPECT_TRUE(log.entries().empty()) << ::testing::PrintToString(log.lines());
  EXPECT_FALSE(fs::exists(options_.dataDir / "preferences.db"));
  // Put back for later tests in this process. A variable that was not set is removed, since an
  // empty value is not the same as none.
  if (old) {
    setenv("LANTERN_ASSETS", saved.c_str(), 1);
  } else {
    unsetenv("LANTERN_ASSETS");
  }
}

// Where the assets are looked for: what the player names, else beside the installed program,
// else the source tree.
TEST_F(RunGameTest, AssetsComeFromTheNamedFolderTheInstalledPlaceOrTheSourceTree) {
  const char* old = std::getenv("LANTERN_ASSETS");
  const std::string saved = old ? old : "";
  // A folder named by the environment could otherwise answer the cases whose option is empty.
  unsetenv("LANTERN_ASSETS");
  // Absolute, because a relative symlink target would be resolved from the link's own folder.
  const fs::path shipped = fs::absolute(defaultResourceRoot());
  const fs::path prefix = dir_ / "prefix";
  fs::create_directories(prefix / "bin");
  fs::create_directories(prefix / "share" / "lantern-letters");
  fs::create_symlink(shipped, prefix / "share" / "lantern-letters" / "Resources");
  // No program file is made at either path; the lookup works from the path alone. From
  // prefix/bin/lantern-letters it reaches prefix/share/lantern-letters/Resources.
  const fs::path installed = prefix / "bin" / "lantern-letters";
  const fs::path elsewhere = dir_ / "elsewhere" / "bin" / "lantern-letters";
  struct Case {
    std::string option;
    fs::path program;
    // No value means the lookup must fail and explain itself in the error.
    std::optional<fs::path> found;
  } cases[] = {
      {"", installed, prefix / "share" / "lantern-letters" / "Resources"},
      {"", elsewhere, shipped},  // a build tree: its source's assets
      {"", fs::path(), shipped},
      {(prefix / "share" / "lantern-letters").string(), elsewhere,
       prefix / "share" / "lantern-letters" / "Resources"},
      {shipped.string(), installed, shipped},  // the Resources folder itself
      {(dir_ / "missing").string(), installed, std::nullopt},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::optional<fs::path> got = findAssets(c.option, c.program, &error);
    // Once both sides agree on having a value, reading either one below is valid.
    ASSERT_EQ(got.has_value(), c.found.has_value()) << c.option << " " << error;
    if (got) {
      // lexically_normal tidies the spelling without following links, so the installed case must
      // return the path under prefix, not the folder the link points to.
      EXPECT_EQ(*got, c.found->lexically_normal()) << c.option;
    } else {
      // A folder named by option is not replaced by a fallback: the installed place would have
      // worked here, yet the error lists just the two places under the name given.
      EXPECT_NE(error.find("(from --assets); looked in " + (dir_ / "missing" / "Resources").string() +
                           ", " + (dir_ / "missing").string()),
                std::string::npos)
          << error;
    }
  }
  if (old) setenv("LANTERN_ASSETS", saved.c_str(), 1);
}

TEST_F(RunGameTest, ScenarioPrefsReachTheStoreAndItsExitCodeIsTheRunsExitCode) {
  EXPECT_EQ(runScript("setpref TotalCoin int 120\nframes 2\npref TotalCoin\n"
                      "expect pref TotalCoin == 120\n"),
            0)
      << err_;
  // The whole output is this one line, so setpref, frames and an expectation that holds print
  // nothing.
  EXPECT_EQ(out_, "TotalCoin=120\n");
  EXPECT_EQ(Preferences::open(options_.dataDir / "preferences.db")->getInt("TotalCoin"), 120);

  // The store still holds 120 from the first script, so 120 < 100 fails and the run returns 1.
  EXPECT_EQ(runScript("expect pref TotalCoin < 100\n"), 1);
  EXPECT_NE(err_.find("FAIL line 1: expected pref TotalCoin < \"100\", it is int 120"),
            std::string::npos)
      << err_;
  // A frames step without its count is a mistake in the script, reported as 2 to set it apart from
  // an expectation that failed.
  EXPECT_EQ(runScript("frames\n"), 2);
}

}  // namespace
}  // namespace lantern
