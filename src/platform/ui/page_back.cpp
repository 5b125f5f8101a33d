/*
 * Ties the browser's popstate event to InputSystem::backPressed through an exported C function and
 * one file-level pointer, while the page script's `ours` flag remembers whether the extra history
 * entry is in place. Without Emscripten both functions are empty.
 */
#include "platform/ui/page_back.h"

#include "platform/ui/input.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace lantern {

#ifdef __EMSCRIPTEN__

namespace {
InputSystem* gBackInput = nullptr;
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void lantern_page_back() {
  if (gBackInput) gBackInput->backPressed();
}

void catchPageBack(InputSystem& input) {
  gBackInput = &input;
  EM_ASM({
    var ours = false;
    var arm = function() {
      if (ours) return;
      ours = true;
      history.pushState({'lanternBack' : true}, document.title);
    };
    window.addEventListener('popstate', function() {
      if (!ours) return;
      // Cleared first because arm() returns at once while it is set, and no new entry would be
      // pushed.
      ours = false;
      Module.ccall('lantern_page_back', null, [], []);
      arm();
    });
    var options = ({capture : true, passive : true});
    window.addEventListener('pointerdown', arm, options);
    window.addEventListener('touchstart', arm, options);
    window.addEventListener('keydown', arm, options);
    arm();
  });
}

void leavePageAfterQuit() {
  // From here on a back gesture no longer reaches the game.
  gBackInput = nullptr;
  EM_ASM({
    var status = document.getElementById('status');
    if (status) {
      status.style.display = 'block';
      status.textContent = 'Lantern Letters has closed. Reload the page to play again.';
    }
    history.go(-2);
  });
}

#else

void catchPageBack(InputSystem&) {}
void leavePageAfterQuit() {}

#endif

}  // namespace lantern
