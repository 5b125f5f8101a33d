#include "bible_pages.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <limits>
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

// What a page is cut from: a whole verse, or one part of a verse too long for a page.
struct Piece {
  std::size_t verse;  // index into the verses
  int part = 0;       // 0 for a whole verse, else 1 … parts
  int parts = 0;
  std::string text;
};

std::vector<Piece> piecesOf(const std::vector<Verse>& verses) {
  std::vector<Piece> out;
  for (std::size_t v = 0; v < verses.size(); ++v) {
    if (verses[v].text.size() <= kPageMaxChars) {
      out.push_back({v, 0, 0, verses[v].text});
      continue;
    }
    const std::vector<std::string> parts = splitVerse(verses[v].text);
    for (std::size_t k = 0; k < parts.size(); ++k) {
      out.push_back({v, static_cast<int>(k + 1), static_cast<int>(parts.size()), parts[k]});
    }
  }
  return out;
}

bool sameChapter(const Verse& a, const Verse& b) {
  return a.book == b.book && a.chapter == b.chapter;
}

// One cut of the pages; `share` scales how many levels a page takes. Empty when the levels run out
// before the end of a chapter, or the text before the last level.
std::vector<Page> cutPages(const std::vector<Verse>& verses, const std::vector<Piece>& pieces,
                           const std::vector<Level>& levels, double share) {
  std::vector<Page> pages;
  std::size_t v = 0;
  const int count = static_cast<int>(levels.size());
  int s = 0;
  while (s < count) {
    if (v >= pieces.size()) return {};  // the text ran out before the last level
    // Early pages are a short verse and one level; later ones grow to a few verses and levels.
    const double progress = count > 1 ? static_cast<double>(s) / (count - 1) : 1.0;
    const std::size_t maxChars = 110 + static_cast<std::size_t>(std::lround(90 * progress));
    const int targetLevels = 1 + static_cast<int>(std::lround(4 * progress * share));

    const Piece& head = pieces[v];
    const Verse& hv = verses[head.verse];
    std::string text = head.text;
    std::size_t next = v + 1;
    int lastVerse = hv.verse;
    // A part of a long verse is a page of its own; whole verses of one chapter share a page.
    while (head.part == 0 && next < pieces.size() && pieces[next].part == 0 &&
           sameChapter(verses[pieces[next].verse], hv) &&
           text.size() + 1 + pieces[next].text.size() <= maxChars) {
      text += " " + pieces[next].text;
      lastVerse = verses[pieces[next].verse].verse;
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
    p.title = hv.book + " Chapter " + std::to_string(hv.chapter);
    if (head.part > 0) {
      p.label = partLabel(hv.verse, head.part, head.parts);
    } else {
      p.label = lastVerse == hv.verse
                    ? "Verse " + std::to_string(hv.verse)
                    : "Verses " + std::to_string(hv.verse) + "-" + std::to_string(lastVerse);
    }
    p.first = s;
    p.last = last;
    p.full = text;
    p.masked = maskText(text, std::string(revealed.begin(), revealed.end()));
    pages.push_back(std::move(p));
    s = last + 1;
    v = next;
  }
  // The last page must end its chapter: nothing of a chapter is left unread.
  if (v < pieces.size() && sameChapter(verses[pieces[v].verse], verses[pieces[v - 1].verse]))
    return {};
  return pages;
}

}  // namespace

std::string partLabel(int verse, int part, int parts) {
  return "Verse " + std::to_string(verse) + " (" + std::to_string(part) + "/" +
         std::to_string(parts) + ")";
}

std::vector<std::string> splitVerse(const std::string& text, std::size_t maxChars) {
  if (text.size() <= maxChars) return {text};
  // Cut points: after the punctuation that ends a clause (cost 0 for ; : . ? !, 1 for a comma),
  // and, only as a last resort, any space (cost 50).
  struct Cut {
    std::size_t at;  // the part ends before `at`; the next starts after the space
    int cost;
  };
  std::vector<Cut> cuts{{0, 0}};
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    if (text[i] != ' ') continue;
    const char before = text[i - 1];
    const int cost = std::string_view(";:.?!").find(before) != std::string_view::npos ? 0
                     : before == ','                                               ? 1
                                                                                   : 50;
    cuts.push_back({i, cost});
  }
  cuts.push_back({text.size(), 0});
  auto segment = [&](std::size_t a, std::size_t b) {
    const std::size_t from = a == 0 ? 0 : cuts[a].at + 1;
    return text.substr(from, cuts[b].at - from);
  };
  const std::size_t parts = (text.size() + maxChars - 1) / maxChars;
  const double even = static_cast<double>(text.size()) / static_cast<double>(parts);
  // Fewest parts first, then the cheapest cuts, then parts of even length.
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> best(cuts.size(), inf);
  std::vector<std::size_t> from(cuts.size(), 0);
  best[0] = 0;
  for (std::size_t b = 1; b < cuts.size(); ++b) {
    for (std::size_t a = b; a-- > 0;) {
      if (best[a] == inf) continue;
      const std::size_t len = segment(a, b).size();
      if (len > maxChars) break;
      const double cost = best[a] + 10000.0 + 100.0 * cuts[b].cost +
                          std::abs(static_cast<double>(len) - even);
      if (cost < best[b]) {
        best[b] = cost;
        from[b] = a;
      }
    }
  }
  if (best.back() == inf) throw std::runtime_error("a verse has a word longer than a page");
  std::vector<std::string> out;
  for (std::size_t b = cuts.size() - 1; b != 0; b = from[b]) out.insert(out.begin(), segment(from[b], b));
  return out;
}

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
  const std::vector<Piece> pieces = piecesOf(verses);
  // The levels must run out exactly where a chapter ends: try shares of levels per page ever
  // further from the plain one until a cut ends on a chapter's last verse.
  for (int step = 0; step <= 400; ++step) {
    const double share = 1.0 + (step % 2 ? 1 : -1) * 0.0025 * ((step + 1) / 2);
    std::vector<Page> pages = cutPages(verses, pieces, levels, share);
    if (!pages.empty()) return pages;
  }
  throw std::runtime_error(
      "no cut of the pages ends on the last verse of a chapter before the Bible text runs out");
}

}  // namespace lantern::content
