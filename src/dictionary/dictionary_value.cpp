#include "dictionary/dictionary_value.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/core/engine.h"
#include "platform/core/utf8.h"
#include "state/generalfunction.h"

namespace lantern {

// The hash and std::equal_to<> accept other string types, so getV() can search with a string_view
// without building a std::string.
std::unordered_map<std::string, DictionaryEntry, StringKeyHash, std::equal_to<>>
    DictionaryValue::value;

namespace {

// An engine reset drops the definitions; lookups then return null until they are loaded again.
[[maybe_unused]] const SubscriptionId kResetHook =
    Engine::onReset([] { DictionaryValue::reset(); });

// A reader made for this one shape: it fills the records as it goes, without building a JSON tree
// first (the asset is megabytes, and start-up reads it). Anything it does not expect is skipped as
// a JSON value of any kind; a syntax error stops the whole read.
class Reader {
 public:
  // Keeps a view and no copy, so the text must outlive the reader.
  explicit Reader(std::string_view s) : s_(s) {}
  // Once an error has cleared this it stays false; the walkers stop on it, and callers test it to
  // tell damaged data from broken syntax.
  bool ok() const { return ok_; }
  std::size_t at() const { return p_; }

  void ws() {
    while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\n' || s_[p_] == '\r' || s_[p_] == '\t'))
      ++p_;
  }
  // Moves past white space and then looks without consuming. The end of the text shows as '\0',
  // and afterwards at() is the position of the character returned.
  char peek() {
    ws();
    return p_ < s_.size() ? s_[p_] : '\0';
  }
  // A mismatch is not an error in itself: the caller decides, as when a missing comma simply ends
  // a list.
  bool eat(char c) {
    if (peek() != c) return false;
    ++p_;
    return true;
  }
  void fail() { ok_ = false; }

  // Walks an array: calls `each` for every element; false on a syntax error.
  template <class F>
  bool array(F&& each) {
    if (!eat('[')) return fail(), false;
    if (eat(']')) return true;
    do {
      // The callback must consume exactly one element, or the comma test below sees the wrong
      // character. A trailing comma as in [1,] is refused, because the callback then meets the
      // closing bracket where a value should be.
      each();
      if (!ok_) return false;
    } while (eat(','));
    if (!eat(']')) return fail(), false;
    return true;
  }
  // Walks an object: calls `field(key)` for every member with the reader on its value.
  template <class F>
  bool object(F&& field) {
    if (!eat('{')) return fail(), false;
    if (eat('}')) return true;
    // One buffer serves all the keys of this object, so a callback that needs a key later must
    // copy it.
    std::string key;
    do {
      if (!string(key) || !eat(':')) return fail(), false;
      field(key);
      if (!ok_) return false;
    } while (eat(','));
    if (!eat('}')) return fail(), false;
    return true;
  }

  bool string(std::string& out) {
    out.clear();
    if (!eat('"')) return fail(), false;
    while (p_ < s_.size()) {
      const std::size_t run = p_;
      while (p_ < s_.size() && s_[p_] != '"' && s_[p_] != '\\' &&
             static_cast<unsigned char>(s_[p_]) >= 0x20)
        ++p_;
      out.append(s_.data() + run, p_ - run);
      if (p_ >= s_.size()) break;
      const char c = s_[p_++];
      if (c == '"') return true;
      if (c != '\\' || p_ >= s_.size()) break;  // a control character inside a string
      const char e = s_[p_++];
      switch (e) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          unsigned cp = 0;
          if (!hex4(cp)) return fail(), false;
          if (cp >= 0xD800 && cp < 0xDC00) {
            unsigned lo = 0;
            if (p_ + 1 < s_.size() && s_[p_] == '\\' && s_[p_ + 1] == 'u') {
              p_ += 2;
              if (!hex4(lo) || lo < 0xDC00 || lo >= 0xE000) return fail(), false;
              cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
            } else {
              return fail(), false;
            }
          } else if (cp >= 0xDC00 && cp < 0xE000) {
            return fail(), false;
          }
          appendUtf8(static_cast<char32_t>(cp), out);
          break;
        }
        default:
          return fail(), false;
      }
    }
    return fail(), false;
  }

  // A string checked and thrown away: nothing is decoded (surrogate pairs are checked when a
  // string is read).
  bool skipString() {
    if (!eat('"')) return fail(), false;
    // Walks with a local pointer and stores the position at the end, on failure too, so that the
    // error message can say where reading stopped.
    const char* p = s_.data() + p_;
    const char* const end = s_.data() + s_.size();
    while (p < end) {
      const unsigned char c = static_cast<unsigned char>(*p++);
      if (c == '"') {
        p_ = static_cast<std::size_t>(p - s_.data());
        return true;
      }
      if (c < 0x20) break;
      if (c != '\\') continue;
      if (p >= end) break;
      const char e = *p++;
      if (e == 'u') {
        if (end - p < 4 || !std::isxdigit(static_cast<unsigned char>(p[0])) ||
            !std::isxdigit(static_cast<unsigned char>(p[1])) ||
            !std::isxdigit(static_cast<unsigned char>(p[2])) ||
            !std::isxdigit(static_cast<unsigned char>(p[3])))
          break;
        p += 4;
      } else if (!std::strchr("\"\\/bfnrt", e) || e == '\0') {
        // strchr also finds the terminating zero of its list, which is why a NUL after the
        // backslash is excluded separately.
        break;
      }
    }
    p_ = static_cast<std::size_t>(p - s_.data());
    return fail(), false;
  }

  // The next value is an array with at least one element.
  bool nonEmptyArrayAhead() {
    // Looks ahead with its own index and leaves the reader at the bracket, so the caller can still
    // skip or read the whole array.
    if (peek() != '[') return false;
    std::size_t q = p_ + 1;
    while (q < s_.size() && (s_[q] == ' ' || s_[q] == '\n' || s_[q] == '\r' || s_[q] == '\t')) ++q;
    return q < s_.size() && s_[q] != ']';
  }

  // Any JSON value, thrown away.
  void skip(int depth = 0) {
    // Arrays and objects recurse, so the limit keeps deeply nested input from exhausting the
    // stack: depth 64 is accepted and 65 is a syntax error. Numbers are passed over by their
    // characters, without a check of their form.
    if (depth > kMaxDepth) return fail();
    const char c = peek();
    if (c == '"') {
      skipString();
    } else if (c == '[') {
      array([&] { skip(depth + 1); });
    } else if (c == '{') {
      object([&](const std::string&) { skip(depth + 1); });
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      while (p_ < s_.size() && std::strchr("+-.eE0123456789", s_[p_]) && s_[p_] != '\0') ++p_;
    } else if (s_.substr(p_, 4) == "true" || s_.substr(p_, 4) == "null") {
      p_ += 4;
    } else if (s_.substr(p_, 5) == "false") {
      p_ += 5;
    } else {
      fail();
    }
  }

 private:
  static constexpr int kMaxDepth = 64;
  bool hex4(unsigned& v) {
    if (p_ + 4 > s_.size()) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = s_[p_++];
      v <<= 4;
      if (h >= '0' && h <= '9')
        v |= static_cast<unsigned>(h - '0');
      else if (h >= 'a' && h <= 'f')
        v |= static_cast<unsigned>(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F')
        v |= static_cast<unsigned>(h - 'A' + 10);
      else
        return false;
    }
    return true;
  }

  std::string_view s_;
  // Index of the next unread byte. It does not pass the end of the text, which the substr calls in
  // skip() rely on.
  std::size_t p_ = 0;
  bool ok_ = true;
};

// One meaning: {"meanAndex": [strings]}. False when it cannot be used.
bool readMeaning(Reader& r, meanA& out, int& damaged) {
  // A value of another kind is still consumed, so the surrounding array stays in step and the
  // meaning is lost alone.
  if (r.peek() != '{') return r.skip(), false;
  bool seen = false;
  r.object([&](const std::string& key) {
    if (key != "meanAndex" || r.peek() != '[') return r.skip();
    seen = true;
    std::string line;
    r.array([&] {
      if (r.peek() == '"') {
        // line is moved from and then used again, which works because string() clears its target
        // first.
        if (r.string(line)) out.meanAndex.push_back(std::move(line));
      } else {
        // A damaged first line makes the whole meaning unusable; later ones are dropped alone.
        if (out.meanAndex.empty()) seen = false;
        ++damaged;
        r.skip();
      }
    });
  });
  // The panels show the first string as the definition. With [5, "a cat"] the second string would
  // move into that place, so seen stays false and the meaning is rejected; it adds two to damaged,
  // one for the line and one for the meaning.
  return r.ok() && seen && !out.meanAndex.empty();
}

// One part of speech: {"type": string, "mean": [meanings]}. False when it cannot be used.
bool readPart(Reader& r, meanP& out, int& damaged) {
  if (r.peek() != '{') return r.skip(), false;
  bool hasMean = false;
  r.object([&](const std::string& key) {
    if (key == "type" && r.peek() == '"') {
      r.string(out.type);
    } else if (key == "mean" && r.peek() == '[') {
      hasMean = true;
      r.array([&] {
        meanA a;
        if (readMeaning(r, a, damaged))
          out.mean.push_back(std::move(a));
        else if (r.ok())
          ++damaged;
      });
    } else {
      r.skip();
    }
  });
  // A part needs at least one usable meaning; a missing type is accepted and leaves the label text
  // empty.
  return r.ok() && hasMean && !out.mean.empty();
}

// One entry; false when it cannot be used at all.
bool readEntry(Reader& r, std::string& word, std::vector<meanP>& out, int& damaged) {
  if (r.peek() != '{') return r.skip(), false;
  bool hasParts = false;
  r.object([&](const std::string& key) {
    if (key == "word" && r.peek() == '"') {
      r.string(word);
    } else if (key == "meanPart" && r.peek() == '[') {
      hasParts = true;
      // If the key appears twice, the later list replaces the earlier one instead of adding to it.
      out.clear();
      r.array([&] {
        meanP p;
        const bool isObject = r.peek() == '{';
        if (readPart(r, p, damaged))
          out.push_back(std::move(p));
        else if (r.ok() && (!isObject || p.mean.empty()))
          ++damaged;
      });
    } else {
      r.skip();
    }
  });
  return r.ok() && hasParts && !word.empty() && !out.empty();
}

}  // namespace

void DictionaryValue::init() {
  bool readable = false;
  std::string text = Generalfunction::readZipTxt(kAsset, &readable);
  if (!readable) {
    spdlog::error(
        "[DictionaryValue.init]: the definitions \"{}\" cannot be read; no word has a "
        "meaning",
        kAsset);
    reset();
    return;
  }
  load(std::move(text));
}

bool DictionaryValue::load(std::string text) {
  // Old entries go before the text is replaced, since their offsets mean nothing in the new one.
  value.clear();
  skipped_ = 0;
  text_ = std::move(text);
  // Offsets are kept in 32 bits: a text past 4 GiB is no definitions asset.
  if (text_.size() >= UINT32_MAX) {
    spdlog::error("[DictionaryValue.init]: the definitions are {} bytes, too large to be read",
                  text_.size());
    reset();
    return false;
  }
  // Reads text_ and not the parameter, whose contents have been moved away.
  Reader r(text_);
  // About 420 bytes an entry in the shipped asset: one allocation of buckets instead of rehashing.
  value.reserve(text_.size() / 400 + 16);
  if (r.peek() == '[') {
    r.array([&] {
      if (r.peek() != '{') {
        r.skip();
        if (r.ok()) ++skipped_;
        return;
      }
      // The peek above has already passed the white space, so this is the position of the opening
      // brace.
      const std::size_t begin = r.at();
      std::string word;
      bool hasParts = false;
      r.object([&](const std::string& key) {
        if (key == "word" && r.peek() == '"') {
          r.string(word);
        } else if (key == "meanPart" && r.peek() == '[') {
          // Must look before skip() consumes the array. An empty list marks the entry as damaged
          // here, while the contents of a filled one are judged at the first lookup.
          hasParts = r.nonEmptyArrayAhead();
          r.skip();
        } else {
          r.skip();
        }
      });
      if (!r.ok()) return;
      if (word.empty() || !hasParts) {
        ++skipped_;
        return;
      }
      DictionaryEntry entry;
      // An entry opening at 1 and ending before 41 is stored as begin 1 and size 40, just the
      // slice getV() cuts out again.
      entry.begin = static_cast<std::uint32_t>(begin);
      entry.size = static_cast<std::uint32_t>(r.at() - begin);
      // When a word occurs twice, the later entry wins.
      value.insert_or_assign(std::move(word), std::move(entry));
    });
    if (r.ok() && r.peek() != '\0') r.fail();  // something after the array
  } else {
    r.fail();
  }
  if (!r.ok()) {
    spdlog::error(
        "[DictionaryValue.init]: the definitions are not a readable JSON array (stopped "
        "at character {}); no word has a meaning",
        r.at());
    // Words found before the error are dropped as well, so the dictionary is not left partly
    // filled.
    reset();
    return false;
  }
  if (skipped_) spdlog::warn("[DictionaryValue.init]: {} damaged entries left out", skipped_);
  return true;
}

const std::vector<meanP>* DictionaryValue::getV(std::string_view key) {
  auto it = value.find(key);
  if (it == value.end()) return nullptr;
  DictionaryEntry& e = it->second;
  // State 0 means not read yet, 1 usable and -1 unusable. Failures are remembered too, so a bad
  // entry is parsed and reported once. An entry can pass load() and still fail here, for instance
  // through an unpaired surrogate, which skipString() does not look at.
  if (e.state == 0) {
    // The entry's text was checked at load; what is read here is what it holds.
    Reader r(std::string_view(text_).substr(e.begin, e.size));
    std::string word;
    int damaged = 0;
    const bool usable = readEntry(r, word, e.parts, damaged);
    e.state = usable ? 1 : -1;
    if (!usable) {
      e.parts.clear();
      spdlog::warn("[DictionaryValue.getV]: the entry of \"{}\" has no usable meaning", it->first);
    } else if (damaged) {
      spdlog::warn("[DictionaryValue.getV]: {} damaged meanings or lines of \"{}\" dropped",
                   damaged, it->first);
    }
  }
  // The pointer leads into the map entry: it stays good across further lookups, but load() and
  // reset() invalidate it.
  return e.state == 1 ? &e.parts : nullptr;
}

void DictionaryValue::reset() {
  value.clear();
  skipped_ = 0;
  // clear() alone would keep the buffer, so shrink_to_fit() asks for the megabytes back.
  text_.clear();
  text_.shrink_to_fit();
}

}  // namespace lantern
