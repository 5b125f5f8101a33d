// Buying a hint through the real binary: the hint button tapped by its path charges the price the
// strategies print, reveals a letter in the saved progress, and with fewer coins than the price
// changes nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "e2e/e2e_support.h"

namespace lantern::testing {
namespace {

// The value of "KEY=" in a run's output; -1 when it is not there.
int printedInt(const std::string& out, const std::string& key) {
  const std::size_t at = out.rfind("\n" + key + "=");
  if (at == std::string::npos) return -1;
  return std::stoi(out.substr(at + key.size() + 2));
}

TEST(HintPurchaseE2e, TheHintCostsWhatTheStrategyPrintsAndNothingWithoutTheCoins) {
  const std::filesystem::path work =
      std::filesystem::temp_directory_path() / ("e2e_hint_" + std::to_string(::getpid()));
  std::filesystem::remove_all(work);
  GameRunResult a = runGameScript(work, "strategy", "strategy\n");
  ASSERT_EQ(a.exitCode, 0) << a.err;
  const int price = printedInt("\n" + a.out, "hintPrice");
  ASSERT_GT(price, 0) << a.out;

  // Enough for one hint, not for two.
  const int start = price + price / 2;
  const std::string script =
      "setpref PlayGuide int 1\n"
      "setpref TotalCoin int " +
      std::to_string(start) +
      "\n"
      "wait 2\n"
      "tap buttons/hint\n"
      "wait 1\n"
      "pref TotalCoin\n"
      "pref EnglishFinishWord\n"
      "tap buttons/hint\n"
      "wait 1\n"
      "expect pref TotalCoin == " +
      std::to_string(start - price) +
      "\n"
      "pref EnglishFinishWord\n";
  GameRunResult b = runGameScript(work, "buy", script);
  ASSERT_EQ(b.exitCode, 0) << b.out << b.err;
  EXPECT_EQ(printedInt("\n" + b.out, "TotalCoin"), start - price);
  const std::size_t first = b.out.find("EnglishFinishWord=");
  const std::size_t second = b.out.rfind("EnglishFinishWord=");
  ASSERT_NE(first, second) << b.out;
  const std::string once = b.out.substr(first, b.out.find('\n', first) - first);
  const std::string twice = b.out.substr(second, b.out.find('\n', second) - second);
  EXPECT_NE(once.find(";"), std::string::npos);
  EXPECT_NE(once.find_first_not_of("0,;", once.find(';')), std::string::npos)
      << "a letter is revealed: " << once;
  EXPECT_EQ(once, twice) << "the second tap, short of coins, revealed nothing";
  std::filesystem::remove_all(work);
}

}  // namespace
}  // namespace lantern::testing
