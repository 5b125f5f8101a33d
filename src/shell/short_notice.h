#pragma once
// A short line to the player over whatever screen is showing: the same lantern-lit strip as the
// saved-game notices, across the top for a few seconds, taking no touch. For the moments a button
// could not do what it says (a page or the mail program that did not open).
//
// The view is "ShortNotice" on the current screen's root with the sentence on "card/message"; a new notice replaces the
// one still showing.
#include <string>

namespace lantern {

inline constexpr const char* kShortNoticeItem = "Prefabs\\shell\\StoreNotice";
inline constexpr const char* kShortNoticeName = "ShortNotice";
inline constexpr double kShortNoticeSeconds = 5.0;

// Shows `text`; false (and a log line) when there is no screen or template to show it on.
bool showShortNotice(const std::string& text);

// Makes showShortNotice the way ShareClass tells the player.
void installShortNotices();

}  // namespace lantern
