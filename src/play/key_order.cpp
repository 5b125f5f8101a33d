/*
 * Turns the wheel's arrangement into one line of text in the state preferences and back again.
 * Saving pairs each key's letter with its nearest slot and writes the line; loading accepts that
 * line whole or not at all, so a caller gets a full set of slots or nothing. Letters must be
 * passed in keylist order, since both directions compare them as one joined string.
 */
#include "play/key_order.h"

#include <spdlog/spdlog.h>

#include <charconv>

#include "platform/store/preferences.h"
#include "play/game_scene.h"
#include "play/key_parent.h"
#include "state/generalfunction.h"
#include "state/share_class.h"
#include "state/level_mode.h"
#include "state/state_prefs.h"

namespace lantern {

namespace {

std::string joined(const std::vector<std::string>& letters) {
  std::string out;
  for (const std::string& l : letters) out += l;
  return out;
}

// from_chars stops at the first character that is no digit, so "3x" is refused by the end check
// and an overflow by ec; `out` may be written even on failure.
bool wholeInt(std::string_view s, int* out) {
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
  return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

std::string KeyOrder::record(int level, const std::vector<std::string>& letters,
                             const std::vector<int>& slots) {
  std::string out = std::to_string(level) + ";" + joined(letters) + ";";
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (i) out += ",";
    out += std::to_string(slots[i]);
  }
  return out;
}

std::optional<std::vector<int>> KeyOrder::parse(std::string_view text, int level,
                                                const std::vector<std::string>& letters) {
  const std::size_t a = text.find(';');
  // A missing first separator carries npos into b, so one test covers both.
  const std::size_t b = a == std::string_view::npos ? a : text.find(';', a + 1);
  if (b == std::string_view::npos) return std::nullopt;
  int savedLevel = 0;
  if (!wholeInt(text.substr(0, a), &savedLevel) || savedLevel != level) return std::nullopt;
  if (text.substr(a + 1, b - a - 1) != joined(letters)) return std::nullopt;
  std::vector<int> slots;
  std::vector<bool> taken(letters.size(), false);
  std::string_view rest = text.substr(b + 1);
  for (;;) {
    const std::size_t comma = rest.find(',');
    int slot = 0;
    // The last number has no comma, and substr up to npos takes the rest. The range tests must
    // precede the `taken` lookup they guard. With three letters "0,2,1" passes, while "0,0,1"
    // fails at the second 0.
    if (!wholeInt(rest.substr(0, comma), &slot) || slot < 0 ||
        slot >= static_cast<int>(letters.size()) || taken[static_cast<std::size_t>(slot)]) {
      return std::nullopt;
    }
    taken[static_cast<std::size_t>(slot)] = true;
    slots.push_back(slot);
    if (comma == std::string_view::npos) break;
    rest = rest.substr(comma + 1);
  }
  // Slots here are distinct and in range, so an equal count makes them a permutation.
  if (slots.size() != letters.size()) return std::nullopt;
  return slots;
}

void KeyOrder::save(const GameScene& scene) {
  const Generalfunction& g = Generalfunction::instance();
  std::vector<std::string> letters;
  std::vector<int> slots;
  for (const KeyParent* key : scene.keylist) {
    if (!key) return;
    letters.push_back(key->tvalue());
    // lastV is the key's destination, so a key still moving is saved where it will land.
    slots.push_back(g.slotIndex(key->lastV));
  }
  if (letters.empty()) return;
  statePrefs().setString(levelKeyOrderKey(), record(ShareClass::level, letters, slots));
}

std::optional<std::vector<int>> KeyOrder::saved(const std::vector<std::string>& letters) {
  Preferences& prefs = statePrefs();
  const std::string key = levelKeyOrderKey();
  if (!prefs.hasKey(key)) return std::nullopt;
  const std::string text = prefs.getString(key);
  auto slots = parse(text, ShareClass::level, letters);
  if (!slots) {
    // Another level's record is simply not this one's; only a broken record of this level is
    // worth a line.
    const std::string prefix = std::to_string(ShareClass::level) + ";";
    // The semicolon keeps level 1 from matching a record starting "12;".
    if (text.rfind(prefix, 0) == 0) {
      spdlog::warn("[KeyOrder]: the saved wheel order \"{}\" does not fit level {}; the keys are "
                   "shuffled afresh",
                   text.substr(0, 80), ShareClass::level + 1);
    }
  }
  return slots;
}

}  // namespace lantern
