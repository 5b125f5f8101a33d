/*
 * Looks for the property a window manager leaves on the X11 root window, and answers true wherever
 * there is no X11 window to ask about.
 */
#include "platform/gfx/window_manager.h"

#include <SDL.h>

#if defined(LANTERN_HAVE_X11)
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace lantern {

bool windowManagerAnswers(SDL_Window* window) {
#if defined(LANTERN_HAVE_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  // With True the name is looked up but not created, so None means nothing on this server can have
  // set the property.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                        XA_WINDOW, &type, &format, &count, &after, &data);
  // Success alone proves nothing: a property that is absent also reports it, with a count of 0.
  const bool found = status == Success && data && count > 0;
  if (data) XFree(data);
  return found;
#else
  (void)window;
  return true;
#endif
}

}  // namespace lantern
