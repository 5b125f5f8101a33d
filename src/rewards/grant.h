#pragma once
// What the reward panels share: coins paid through the counter of the screen (or straight into
// the store when the screen has none) and the localised texts.
#include <string>
#include <string_view>

namespace lantern {

class View;

// An animated grant of n coins flying out of `from` (see scjinbi); saved at once.
void grantCoins(int n, View* from, double delay);
// A direct grant of n coins (no flight); saved at once.
void grantCoinsNow(int n);
// Ends the counter's running grant at once (when there is a counter).
void finishCoinCount();
// The localised text of `key` ("" when unknown).
std::string rewardText(std::string_view key);
// ASCII upper case (the button labels).
std::string upperCase(std::string text);
// "{0}" replaced by `arg` (translators' texts: every other brace stays).
std::string formatText(std::string text, const std::string& arg);

}  // namespace lantern
