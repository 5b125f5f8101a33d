/*
 * Checks how a list of arguments turns into options for a run, or into an exit code and a text
 * when there is to be no run. Each test passes the bare arguments to parse, which puts a program
 * name in front and calls parseCommandLine. The returned CommandLine then has options set if the
 * game should start; if not, exitCode is 0 with text in out, or 2 with the reason in err. The
 * fixture keeps one real script file on disk, because a script path that does not exist is
 * refused.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "build_config.h"

namespace lantern {
namespace {

namespace fs = std::filesystem;

// The name takes index 0, so parse({}) hands over a vector of one element, not an empty one.
CommandLine parse(std::vector<std::string> args) {
  args.insert(args.begin(), "lantern-letters");
  return parseCommandLine(args);
}

class OptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side from removing each other's file.
    script_ = fs::temp_directory_path() / ("options_test_" + std::to_string(::getpid()) + ".txt");
    // The unnamed stream closes at the end of this statement, so the file is complete before a
    // test names it.
    std::ofstream(script_) << "frames 1\n";
  }
  void TearDown() override { fs::remove(script_); }
  fs::path script_;
};

TEST_F(OptionsTest, NoArgumentsRunsInAWindowWithTheXdgFolderAndARandomSeed) {
  ::setenv("XDG_DATA_HOME", "/srv/xdg", 1);
  CommandLine cl = parse({});
  ::unsetenv("XDG_DATA_HOME");
  ASSERT_TRUE(cl.options);
  EXPECT_EQ(cl.options->dataDir, fs::path("/srv/xdg/lantern-letters"));
  EXPECT_FALSE(cl.options->headless);
  // Unset, which differs from the seed 0 that "--seed=0" gives further down.
  EXPECT_FALSE(cl.options->seed);
  EXPECT_EQ(cl.options->script, "");
}

TEST_F(OptionsTest, GoodValuesFillTheOptions) {
  // The seed is 2^64 - 1, the largest that fits; one more is among the refused values below.
  CommandLine cl = parse({"--data-dir", "/tmp/ll data", "--headless", "--seed",
                          "18446744073709551615", "--script", script_.string()});
  ASSERT_TRUE(cl.options) << cl.err;
  EXPECT_EQ(cl.options->dataDir, fs::path("/tmp/ll data"));
  EXPECT_TRUE(cl.options->headless);
  EXPECT_EQ(cl.options->seed, 18446744073709551615ull);
  EXPECT_EQ(cl.options->script, script_.string());

  CommandLine stdinScript = parse({"--headless", "--script=-", "--seed=0", "--data-dir=rel"});
  ASSERT_TRUE(stdinScript.options) << stdinScript.err;
  EXPECT_EQ(stdinScript.options->script, "-");
  EXPECT_EQ(stdinScript.options->seed, 0u);
  EXPECT_EQ(stdinScript.options->dataDir, fs::current_path() / "rel") << "made absolute";
}

TEST_F(OptionsTest, HelpAndVersionPrintAndExitZero) {
  CommandLine version = parse({"--version"});
  EXPECT_FALSE(version.options);
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, std::string("Lantern Letters ") + LANTERN_VERSION + "\n");

  CommandLine help = parse({"--help"});
  EXPECT_FALSE(help.options);
  EXPECT_EQ(help.exitCode, 0);
  for (const char* option : {"--data-dir", "--headless", "--seed", "--script", "--version"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
}

TEST_F(OptionsTest, ConfigurationServerCaAndCountry) {
  CommandLine none = parse({});
  ASSERT_TRUE(none.options);
  // An option left out stays unset, while one given as "" is set and empty; the last part of this
  // test relies on that difference.
  EXPECT_FALSE(none.options->configUrl) << "the build's address";
  EXPECT_FALSE(none.options->country) << "the locale's territory";
  EXPECT_EQ(none.options->configCa, "");

  CommandLine set = parse({"--config-url", "https://cfg.example/app/", "--config-ca",
                           script_.string(), "--country", "DE"});
  ASSERT_TRUE(set.options) << set.err;
  EXPECT_EQ(set.options->configUrl, "https://cfg.example/app/");
  EXPECT_EQ(set.options->configCa, script_.string());
  EXPECT_EQ(set.options->country, "DE");

  CommandLine off = parse({"--config-url", "", "--country", ""});
  ASSERT_TRUE(off.options) << off.err;
  EXPECT_EQ(off.options->configUrl, "") << "empty: no download";
  EXPECT_EQ(off.options->country, "") << "a phone without a network country";
}

TEST_F(OptionsTest, BadValuesExitTwoSayingWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  };
  // The seeds -1 and 2^64 lie just outside the range at either end. "--script -" is refused only
  // for want of --headless, as the accepted case above shows.
  const std::vector<Case> cases = {
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "abc"}, "abc"},
      {{"--seed", "12x"}, "12x"},
      {{"--seed", "18446744073709551616"}, "18446744073709551616"},
      {{"--seed"}, "--seed"},
      {{"--data-dir", ""}, "a folder is needed"},
      {{"--headless", "--script", "/no/such/script.txt"}, "/no/such/script.txt"},
      {{"--script", "-"}, "--headless"},
      {{"--volume", "3"}, "--volume"},
      {{"stray"}, "stray"},
      {{"--country", "usa"}, "usa"},
      {{"--country", "1x"}, "1x"},
      {{"--config-ca", "/no/such/ca.pem"}, "/no/such/ca.pem"},
  };
  for (const auto& c : cases) {
    CommandLine cl = parse(c.args);
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    EXPECT_FALSE(cl.options) << joined;
    EXPECT_EQ(cl.exitCode, 2) << joined;
    EXPECT_NE(cl.err.find(c.mentions), std::string::npos) << joined << "-> " << cl.err;
  }
}

}  // namespace
}  // namespace lantern
