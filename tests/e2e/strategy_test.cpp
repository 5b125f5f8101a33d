// The configuration step of the real binary: the shipped copy with the country given on the
// command line, a download from a TLS server on 127.0.0.1 trusted through --config-ca (cached in
// the data folder), and the cache when the server is gone. The strategy command shows each.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "e2e/e2e_support.h"
#include "platform/net/loopback_server.h"
#include "platform/net/test_processes.h"

namespace lantern::testing {
namespace {

namespace fs = std::filesystem;

using nettest::spawnQuiet;

// The newline pins the end of the value, so "fullScreenGap=120" does not match a printed
// "fullScreenGap=1200". The start is not pinned.
bool has(const std::string& out, const std::string& line) {
  return out.find(line + "\n") != std::string::npos;
}

class StrategyRun : public ::testing::Test {
 protected:
  void SetUp() override {
    work_ = fs::temp_directory_path() / ("lantern-e2e-strategy-" + std::to_string(::getpid()));
    fs::remove_all(work_);
    fs::create_directories(work_);
  }
  void TearDown() override {
    // kill with pid -1 would signal every process the user may signal, so a server that was never
    // started has to be skipped.
    if (server_ > 0) {
      ::kill(server_, SIGTERM);
      ::waitpid(server_, nullptr, 0);
    }
    fs::remove_all(work_);
  }
  fs::path work_;
  // Positive only while a server is running that TearDown must stop. A test that stops it itself
  // sets this back to -1, as a reaped pid may be given to another process.
  pid_t server_ = -1;
};

TEST_F(StrategyRun, TheCountryIsTakenOnceAndTheShippedStrategiesApply) {
  // Both runs share work_, so the second start finds the data folder of the first. The country
  // given as "US" comes back in lower case.
  GameRunResult first = runGameScript(work_, "first", "strategy\n", {"--country", "US"});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_TRUE(has(first.out, "config=shipped")) << first.out;
  EXPECT_TRUE(has(first.out, "country=us"));
  EXPECT_TRUE(has(first.out, "ContryA=true"));
  EXPECT_TRUE(has(first.out, "profile=Pay_User"));
  EXPECT_TRUE(has(first.out, "fullScreenGap=120"));
  EXPECT_TRUE(has(first.out, "MaxLevel=2360"));
  // The country of an install is kept: a later start with another one changes nothing.
  GameRunResult again = runGameScript(work_, "again", "strategy\n", {"--country", "fr"});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_TRUE(has(again.out, "country=us")) << again.out;
}

TEST_F(StrategyRun, ACacheThatIsNoConfigurationStillStartsAndPlays) {
  fs::create_directories(work_ / "data");
  // JSON cut off inside its first object, placed where a download would be cached. The run must
  // then report config=none and use built-in values, and still finish a level.
  std::ofstream(work_ / "data" / "lanternhub_config", std::ios::binary) << "{\"Update\": {";
  GameRunResult run = runGameScript(work_, "broken",
                                    "strategy\nscreen\nsolve\nwait 5\n"
                                    "expect pref EnglishFinishLevel == 1\n");
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_TRUE(has(run.out, "config=none")) << run.out;
  EXPECT_TRUE(has(run.out, "hintPrice=100")) << "the built-in profile";
  EXPECT_TRUE(has(run.out, "MaxLevel=2360")) << "every shipped level is released";
  EXPECT_TRUE(has(run.out, "Game_0"));
}

TEST_F(StrategyRun, ADownloadIsUsedAndCachedThenTheCacheWhenTheServerIsGone) {
  const fs::path www = work_ / "www";
  fs::create_directories(www / "WordServer");
  std::ofstream(www / "WordServer" / "lanternhub_config.json", std::ios::binary)
      << "\xEF\xBB\xBF"
      << R"({"Update": {}, "Strategies": {"User_type": {"NoPay_User": {"Hint_Price": 42}}}})";
  const fs::path cert = work_ / "cert.pem", key = work_ / "key.pem";
  if (!nettest::makeCertificate(cert, key)) {
    GTEST_SKIP() << "the openssl program is not available";
  }
  const int port = nettest::closedPort();
  server_ = spawnQuiet(
      www, {"openssl", "s_server", "-quiet", "-accept", "127.0.0.1:" + std::to_string(port),
            "-cert", cert.string(), "-key", key.string(), "-WWW"});
  ASSERT_GT(server_, 0);
  ASSERT_TRUE(nettest::waitUntilListening(port)) << "the test server never listened";
  const std::string base = "https://127.0.0.1:" + std::to_string(port) + "/";

  GameRunResult fetched =
      runGameScript(work_, "fetched", "strategy\nscreen\n",
                    {"--config-url", base, "--config-ca", cert.string(), "--country", "de"});
  ASSERT_EQ(fetched.exitCode, 0) << fetched.err;
  EXPECT_TRUE(has(fetched.out, "config=download")) << fetched.out << fetched.err;
  EXPECT_TRUE(has(fetched.out, "hintPrice=42"));
  EXPECT_TRUE(has(fetched.out, "Game_0")) << "the level screen opens after the download";
  EXPECT_TRUE(fs::exists(work_ / "data" / "lanternhub_config"));

  ::kill(server_, SIGTERM);
  ::waitpid(server_, nullptr, 0);
  server_ = -1;
  GameRunResult cached = runGameScript(work_, "cached", "strategy\n",
                                       {"--config-url", base, "--config-ca", cert.string()});
  ASSERT_EQ(cached.exitCode, 0) << cached.err;
  EXPECT_TRUE(has(cached.out, "config=cache")) << cached.out;
  EXPECT_TRUE(has(cached.out, "hintPrice=42"));

  // A plain http address is refused: the cache again, and the log says why.
  GameRunResult plain = runGameScript(work_, "plain", "strategy\n",
                                      {"--config-url", "http://127.0.0.1:" + std::to_string(port)});
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  EXPECT_TRUE(has(plain.out, "config=cache"));
  EXPECT_NE(plain.err.find("plain http"), std::string::npos) << plain.err;
}

// A start on the splash, headless, with a server that takes its time: the splash's wait for the
// download is paced in real time (as a start straight into the level is), so a configuration
// that arrives after a second of real time is still the one the game takes, and the home screen
// follows.
TEST_F(StrategyRun, TheSplashWaitsForASlowDownloadInRealTime) {
  const fs::path www = work_ / "www";
  fs::create_directories(www / "WordServer");
  std::ofstream(www / "WordServer" / "lanternhub_config.json", std::ios::binary)
      << R"({"Update": {}, "Strategies": {"User_type": {"NoPay_User": {"Hint_Price": 43}}}})";
  const fs::path cert = work_ / "cert.pem", key = work_ / "key.pem";
  if (!nettest::makeCertificate(cert, key)) {
    GTEST_SKIP() << "the openssl program is not available";
  }
  const int port = nettest::closedPort();
  const std::string server = std::string(LANTERN_SOURCE_DIR) + "/tests/e2e/slow_https_server.py";
  server_ = spawnQuiet({}, {"python3", server, std::to_string(port), cert.string(), key.string(),
                            www.string(), "1.0"});
  ASSERT_GT(server_, 0);
  ASSERT_TRUE(nettest::waitUntilListening(port)) << "the test server never listened";
  const std::string base = "https://127.0.0.1:" + std::to_string(port) + "/";

  const auto began = std::chrono::steady_clock::now();
  GameRunResult run = runGameScript(work_, "splash", "wait screen Start_0\nstrategy\nscreen\n",
                                    {"--start", "Splash", "--config-url", base, "--config-ca",
                                     cert.string()});
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_TRUE(has(run.out, "config=download")) << run.out << run.err;
  EXPECT_TRUE(has(run.out, "hintPrice=43")) << run.out;
  EXPECT_TRUE(has(run.out, "Start_0")) << "the home screen after the splash";
  EXPECT_GE(seconds, 1.0) << "the run waited for the server's answer";
  EXPECT_TRUE(fs::exists(work_ / "data" / "lanternhub_config"));
}

}  // namespace
}  // namespace lantern::testing
