/*
 * Coin grants go to the live counter when there is one and otherwise straight into the saved
 * total, so a caller need not know which screen is showing; the text helpers prepare what the
 * panels display.
 */
#include "rewards/grant.h"

#include <cctype>

#include "platform/store/preferences.h"
#include "rewards/scjinbi.h"
#include "shell/language_service.h"
#include "state/state_prefs.h"

namespace lantern {

void grantCoins(int n, View* from, double delay) {
  if (scjinbi* counter = scjinbi::single.get()) {
    counter->addcoin(n, from, delay, false);
    return;
  }
  grantCoinsNow(n);
}

void grantCoinsNow(int n) {
  if (scjinbi* counter = scjinbi::single.get()) {
    counter->addcoin(n);
    return;
  }
  Preferences& prefs = statePrefs();
  prefs.setInt("TotalCoin", countUp(prefs.getInt("TotalCoin"), n));
}

void finishCoinCount() {
  if (scjinbi* counter = scjinbi::single.get()) counter->AddFast();
}

std::string rewardText(std::string_view key) { return LanguageService::Instance().GetStringByKey(key, ""); }

std::string upperCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string formatText(std::string text, const std::string& arg) {
  // The search resumes after the inserted text, so an argument that itself contains "{0}" is not
  // expanded again and the loop ends.
  for (std::size_t at = 0; (at = text.find("{0}", at)) != std::string::npos; at += arg.size())
    text.replace(at, 3, arg);
  return text;
}

}  // namespace lantern
