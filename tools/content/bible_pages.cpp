#include "bible_pages.h"

#include <cctype>
#include <cmath>
#include <set>
#include <stdexcept>

namespace lantern::content {

namespace {

std::set<char> lettersIn(const std::string& s) {
  std::set<char> out;
  for (char c : s) {
    if (std::isalpha(static_cast<unsigned char>(c)))
      out.insert(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  }
  return out;
}

}  // namespace

std::string maskText(const std::string& full, const std::string& hidden) {
  std::string out = full;
  for (char& c : out) {
    if (std::isalpha(static_cast<unsigned char>(c)) &&
        hidden.find(static_cast<char>(std::toupper(static_cast<unsigned char>(c)))) !=
            std::string::npos) {
      c = '_';
    }
  }
  return out;
}

std::vector<Page> buildPages(const std::vector<Verse>& verses, const std::vector<Level>& levels) {
  std::vector<Page> pages;
  std::size_t v = 0;
  const int count = static_cast<int>(levels.size());
  int s = 0;
  while (s < count) {
    if (v >= verses.size())
      throw std::runtime_error("the Bible text ran out before the last level");
    // Early pages are a short verse and one level; later ones grow to a few verses and levels.
    const double progress = count > 1 ? static_cast<double>(s) / (count - 1) : 1.0;
    const std::size_t maxChars = 110 + static_cast<std::size_t>(std::lround(90 * progress));
    const int targetLevels = 1 + static_cast<int>(std::lround(4 * progress));

    const Verse& head = verses[v];
    // The level-complete card sets its line spacing by the text's length (2.1 - length / 200):
    // a longer text has its lines run into each other, so a verse too long for the card is left
    // out, and the reading goes on with the next verse.
    if (head.text.size() > kPageMaxChars) {
      ++v;
      continue;
    }
    std::string text = head.text;
    int lastVerse = head.verse;
    std::size_t next = v + 1;
    while (next < verses.size() && verses[next].book == head.book &&
           verses[next].chapter == head.chapter &&
           text.size() + 1 + verses[next].text.size() <= maxChars) {
      text += " " + verses[next].text;
      lastVerse = verses[next].verse;
      ++next;
    }
    const std::set<char> inText = lettersIn(text);

    std::set<char> revealed;
    auto newLetters = [&](int level) {
      std::set<char> fresh;
      for (char c : levels[static_cast<std::size_t>(level)].letters) {
        if (inText.count(c) && !revealed.count(c)) fresh.insert(c);
      }
      return fresh;
    };
    std::set<char> first = newLetters(s);
    if (first.empty()) {
      throw std::runtime_error("level " + std::to_string(s) + " would reveal nothing on its page");
    }
    revealed = first;
    int last = s;
    // A level joins the page only when it still has a hidden letter of it to reveal.
    while (last + 1 < count && last + 1 - s + 1 <= targetLevels) {
      std::set<char> fresh = newLetters(last + 1);
      if (fresh.empty()) break;
      revealed.insert(fresh.begin(), fresh.end());
      ++last;
    }

    Page p;
    p.title = head.book + " Chapter " + std::to_string(head.chapter);
    p.label = lastVerse == head.verse
                  ? "Verse " + std::to_string(head.verse)
                  : "Verses " + std::to_string(head.verse) + "-" + std::to_string(lastVerse);
    p.first = s;
    p.last = last;
    p.full = text;
    p.masked = maskText(text, std::string(revealed.begin(), revealed.end()));
    pages.push_back(std::move(p));
    s = last + 1;
    v = next;
  }
  return pages;
}

}  // namespace lantern::content
