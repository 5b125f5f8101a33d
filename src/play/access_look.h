#pragma once
// Large letters and high contrast: how the wheel keys, the board cells, the preview tiles and the
// level screen's labels look for a player who needs them bigger or plainer. Two saved switches,
// "LargeLetters" and "HighContrast" (1 on), flipped in the pause panel; the level screen follows
// at once (refresh()).
//
// High contrast draws black letters on plain white keys, cells and tiles (a black rim around
// each), a yellow face for a selected key, white labels, and darkens the sky behind them, so every
// text/background pair of the palette has a contrast ratio of at least 7:1 (tested on the pairs
// below). Nothing is told by colour alone there: a selected key is also bigger and joined by the
// path, a found word pops and its letters fly, a wrong word shakes, and a hinted letter, drawn
// at full strength, carries a corner mark instead of the normal look's half transparency.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace lantern {

class Image;
class Kthemes;
class Text;
class View;
class Vthemes;

namespace access {

bool largeLetters();
bool highContrast();

// Letter sizes with large letters, against the normal look.
inline constexpr float kLargeKeyLetter = 1.3f;
inline constexpr float kLargeCellLetter = 1.25f;
inline constexpr float kLargeTileLetter = 1.25f;

// The high-contrast palette.
inline constexpr Color kInk{0, 0, 0, 1};
inline constexpr Color kPaper{1, 1, 1, 1};
inline constexpr Color kSelectedFace{1.0f, 0.83f, 0.12f, 1};
inline constexpr Color kLabel{1, 1, 1, 1};
// The sky picture is multiplied by this, so its brightest part stays dark under white labels.
inline constexpr Color kSkyTint{0.22f, 0.22f, 0.26f, 1};

// A text colour and the colour it is read against.
struct Pair {
  const char* what;
  Color text;
  Color background;
};
// Every pair the high-contrast look draws; the sky's is its brightest colour after the tint.
const std::vector<Pair>& highContrastPairs();
// The WCAG contrast ratio of two opaque colours (1 to 21).
double contrastRatio(Color a, Color b);

// Looks of one element, for the current switches.
void styleKey(Kthemes& key, bool selected);
void styleCell(Vthemes& cell);
void styleTile(View& tile);

}  // namespace access

// On the level screen's root: remembers the labels' and the sky's own colours and restyles the
// whole screen when a switch flips.
class AccessLook : public Component {
 public:
  static Weak<AccessLook> single;
  // Restyles the level screen on show, if there is one.
  static void refresh();

  void awake() override;
  void onDestroy() override;
  void apply();

 private:
  struct Remembered {
    Weak<Component> target;
    Color color;
  };
  std::vector<Remembered> labels_;
  Remembered sky_{};
  std::uint64_t subscription_ = 0;
};

}  // namespace lantern
