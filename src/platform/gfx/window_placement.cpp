#include "platform/gfx/window_placement.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace lantern {

namespace {

// The display's pixels per point of a 96 dpi screen, to a quarter, never below 1.
float densityOf(const DisplayArea& d) {
  if (!(d.dpi > 0)) return 1;
  return std::max(1.0f, std::round(d.dpi / 96.0f * 4) / 4);
}

bool contains(const DisplayArea& d, int x, int y) {
  return x >= d.x && y >= d.y && x < d.x + d.w && y < d.y + d.h;
}

// Shrinks (w, h) to fit `d`, keeping the shape, and no smaller than the minimum.
void fitSize(const DisplayArea& d, int& w, int& h) {
  if (d.w > 0 && d.h > 0) {
    const float shrink = std::min({1.0f, d.w / static_cast<float>(w), d.h / static_cast<float>(h)});
    w = static_cast<int>(w * shrink);
    h = static_cast<int>(h * shrink);
  }
  w = std::max(w, kWindowMinWidth);
  h = std::max(h, kWindowMinHeight);
}

}  // namespace

std::optional<WindowPlacement> parsePlacement(std::string_view text) {
  int v[5];
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 5; ++i) {
    auto [next, ec] = std::from_chars(p, end, v[i]);
    if (ec != std::errc() || next == p) return std::nullopt;
    p = next;
    if (i < 4) {
      if (p == end || *p != ',') return std::nullopt;
      ++p;
    }
  }
  if (p != end || v[4] < 0 || v[4] > 1) return std::nullopt;
  // A window of a hundred thousand points is no window anyone left.
  constexpr int kFar = 100000;
  if (v[2] <= 0 || v[3] <= 0 || v[2] > kFar || v[3] > kFar || std::abs(v[0]) > kFar ||
      std::abs(v[1]) > kFar) {
    return std::nullopt;
  }
  return WindowPlacement{v[0], v[1], v[2], v[3], false, v[4] == 1};
}

std::string formatPlacement(const WindowPlacement& p) {
  return std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.w) + "," +
         std::to_string(p.h) + "," + (p.fullscreen ? "1" : "0");
}

WindowPlacement fitPlacement(const std::optional<WindowPlacement>& saved,
                             const std::vector<DisplayArea>& displays) {
  const DisplayArea primary = displays.empty() ? DisplayArea{} : displays.front();
  if (saved) {
    WindowPlacement p = *saved;
    // Its centre on a screen there is now (a monitor unplugged since leaves it nowhere).
    const DisplayArea* home = nullptr;
    for (const DisplayArea& d : displays) {
      if (contains(d, p.x + p.w / 2, p.y + p.h / 2)) home = &d;
    }
    fitSize(home ? *home : primary, p.w, p.h);
    if (home) {
      // Wholly on that screen, so its title bar can be reached.
      p.x = std::clamp(p.x, home->x, home->x + std::max(0, home->w - p.w));
      p.y = std::clamp(p.y, home->y, home->y + std::max(0, home->h - p.h));
    } else {
      p.centred = true;
    }
    return p;
  }
  WindowPlacement p;
  const float density = densityOf(primary);
  p.w = static_cast<int>(kWindowBaseWidth * density);
  p.h = static_cast<int>(kWindowBaseHeight * density);
  // Room for the panel and the title bar.
  DisplayArea room = primary;
  room.h = static_cast<int>(room.h * 0.9f);
  fitSize(room, p.w, p.h);
  p.centred = true;
  return p;
}

}  // namespace lantern
