#pragma once
// Where the game's window opens: where the player left it (size, position, full screen), kept
// on the screens there are now; or, the first time, the phone's shape at the display's pixel
// density (a 2x display gets a window twice as many pixels across, so the game is not a postage
// stamp there and nothing is upscaled), centred and within the display.
//
// The saved form is one text, "x,y,w,h,full" in window points (full 0 or 1): anything else is
// not a placement (parse gives nullopt), and the window opens as it would the first time.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lantern {

struct WindowPlacement {
  int x = 0, y = 0, w = 0, h = 0;
  bool centred = false;  // x and y are unset: centre on the first display
  bool fullscreen = false;
  bool operator==(const WindowPlacement&) const = default;
};

struct DisplayArea {
  int x = 0, y = 0, w = 0, h = 0;  // usable bounds, window points
  float dpi = 96;                  // diagonal dots per inch, 0 when unknown
};

inline constexpr int kWindowBaseWidth = 540;
inline constexpr int kWindowBaseHeight = 960;
inline constexpr int kWindowMinWidth = 270;
inline constexpr int kWindowMinHeight = 480;

std::optional<WindowPlacement> parsePlacement(std::string_view text);
std::string formatPlacement(const WindowPlacement& p);

// The placement to open with on `displays` (the first is the primary; none known: the saved or
// base size, centred).
WindowPlacement fitPlacement(const std::optional<WindowPlacement>& saved,
                             const std::vector<DisplayArea>& displays);

}  // namespace lantern
