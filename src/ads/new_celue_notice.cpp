// The texts the configuration carries: rating prompts and local reminders.
#include <spdlog/spdlog.h>

#include <algorithm>
#include <optional>

#include "ads/celue_text.h"
#include "ads/new_celue.h"
#include "state/share_class.h"

namespace lantern {

using celue::localNow;
using celue::lower;
using celue::splitCommas;

// English prompts come from the configuration's list by index, while other languages ask localText
// for a key, so n = 2 becomes "Ratetext2". An English index outside the list gives an empty string
// and a warning.
std::string NewCelue::getRcontent(int n) const {
  if (ShareClass::languageNow() == English) {
    if (!config) return {};
    const std::vector<std::string>& texts = config->Strategies.Review.Content;
    if (n < 0 || static_cast<std::size_t>(n) >= texts.size()) {
      spdlog::warn("[NewCelue]: no rating prompt {} (the configuration has {})", n, texts.size());
      return {};
    }
    return texts[static_cast<std::size_t>(n)];
  }
  return localText ? localText("Ratetext" + std::to_string(n)) : std::string();
}

void NewCelue::sentNotice() {
  if (!config) return;
  const std::tm local = localNow();
  // Seconds from now until 20:00 local time (72000 = 20 * 3600). At 18:30 this is 72000 - 66600 =
  // 5400. At 21:00 it is -3600, and day 1 then adds 86400 to give 82800 s, which is 20:00 the next
  // day.
  const long s = 72000 - (local.tm_hour * 3600L + local.tm_min * 60L + local.tm_sec);
  for (const std::string& entry : splitCommas(config->Strategies.Notification.BarDays)) {
    if (entry.empty()) continue;
    const std::optional<int> day = parseInt(entry);
    // A bad entry is skipped rather than ending the loop, so the remaining days still get their
    // reminders.
    if (!day || *day < 0 || *day > 3650) {
      spdlog::warn("[NewCelue]: reminder day \"{}\" is not a day number", entry);
      continue;
    }
    const double delay = static_cast<double>(s) + *day * 86400.0;
    const std::string text = getNoticeContent(*day);
    if (notice) {
      notice(*day, delay, text);
    } else {
      spdlog::info("[NewCelue]: reminder for day {} in {} s: {}", *day, delay, text);
    }
  }
}

namespace {

// Codes without a case, 14 among them, fall back to the US sentence.
const std::string& sentenceFor(const PopupitemBean& p, int language) {
  switch (language) {
    case 1:
      return p.DE;
    case 2:
      return p.FR;
    case 3:
      return p.IT;
    case 4:
      return p.ES;
    case 5:
      return p.NL;
    case 6:
      return p.DK;
    case 7:
      return p.PT;
    case 8:
      return p.PL;
    case 9:
      return p.SE;
    case 10:
      return p.HU;
    case 11:
      return p.CZ;
    case 12:
      return p.NO;
    case 13:
      return p.FI;
    case 15:
      return p.RU;
    default:
      return p.US;
  }
}

bool listsDay(const std::string& days, int day) {
  for (const std::string& d : splitCommas(days)) {
    // An entry that is not a number parses to an empty optional, which never equals an int, so it
    // simply does not match.
    if (parseInt(d) == day) return true;
  }
  return false;
}

}  // namespace

// The first item listing the day wins, and its position decides the rest: item 0 is plain, item 1
// needs a word, and later items also lower giftday. Calling this therefore can change state, even
// when only the text is wanted.
std::string NewCelue::getNoticeContent(int day) {
  if (!config) return {};
  const std::vector<NotificationItemBean>& content = config->Strategies.Notification.Content;
  std::size_t i = 0;
  while (i < content.size() && !listsDay(content[i].Days, day)) ++i;
  if (i == content.size()) return {};
  const int language = static_cast<int>(ShareClass::languageNow());
  std::string text = sentenceFor(content[i].Sentence, language);
  int p = 0;
  std::optional<std::string> word;
  if (i >= 2) {
    giftday = std::min(giftday, day);
    p = 2;
  } else if (i == 1) {
    word = noticeWord ? noticeWord() : std::nullopt;
    if (!word) {
      // With no word to insert, item 1 borrows item 0's sentence, which exists because i is 1.
      text = sentenceFor(content[0].Sentence, language);
      if (lower(text) != "x") return text;
      p = 0;
    } else {
      p = 1;
    }
  }
  // A sentence of just "x" or "X" means the text comes from localText instead; item 4 has p = 2
  // and so asks for "tuisong2".
  if (lower(text) == "x") {
    text = localText ? localText("tuisong" + std::to_string(p)) : std::string();
  }
  if (p == 1 && word) {
    // {0} stands for the word; written by hand, so any other braces stay as they are.
    std::string out;
    std::size_t at = 0;
    // The search resumes after the placeholder in the source text, so an inserted word that itself
    // contains {0} is not expanded again.
    for (std::size_t f; (f = text.find("{0}", at)) != std::string::npos; at = f + 3) {
      out.append(text, at, f - at).append(*word);
    }
    out.append(text, at, std::string::npos);
    return out;
  }
  return text;
}

}  // namespace lantern
