// The day's sign-in gift from the home screen: its corner button shows while the gift is due and
// opens the sign-in panel; once that has opened the button is gone for the day, and a player who
// signed today sees none.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "e2e/e2e_support.h"

namespace lantern::testing {
namespace {

namespace fs = std::filesystem;

TEST(SignInButtonE2e, TheHomeScreenOpensTheDueSignInAndHidesItOnceTaken) {
  const fs::path work = fs::temp_directory_path() / ("signin_e2e_" + std::to_string(::getpid()));
  fs::remove_all(work);
  const std::string due =
      "setpref EnglishFinishLevel int 5\n"
      "setpref EnglishNowLevel int 5\n"
      // The starting gift was taken long ago: no day panel on arrival.
      "setpref GiftDay1_0 string 12/31/9999\n"
      "wait 1.5\n"
      "expect view main/signin active\n"
      "expect view main/signin/dot active\n"
      "expect view main/stats active\n"
      "tap main/signin\n"
      "wait 0.8\n"
      "expect view MaskPanel/Theme_box7 active\n"
      "expect view main/signin inactive\n";
  GameRunResult r = runGameScript(work, "signin_due", due, {"--start", "Start_0"});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  fs::remove_all(work);

  const std::string signed_ =
      "setpref EnglishFinishLevel int 5\n"
      "setpref GiftDay1_0 string 12/31/9999\n"
      "setpref SignInDate string 12/31/9999\n"
      "wait 1.5\n"
      "expect view main/signin inactive\n"
      "expect view main/stats active\n";
  r = runGameScript(work, "signin_signed", signed_, {"--start", "Start_0"});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  fs::remove_all(work);
}

}  // namespace
}  // namespace lantern::testing
