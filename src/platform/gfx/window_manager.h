#pragma once
// Whether a window manager runs that would take a window's full-screen request. On X11 that is
// one that says so on the root window (_NET_SUPPORTING_WM_CHECK); a bare X server (Xvfb, a kiosk)
// has none, and a full-screen request there changes nothing but what SDL reports. Other video
// drivers always answer.
struct SDL_Window;

namespace lantern {

bool windowManagerAnswers(SDL_Window* window);

}  // namespace lantern
