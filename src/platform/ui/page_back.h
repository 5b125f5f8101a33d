#pragma once
// The browser's back gesture (the phone's back key or swipe, the browser's back button) as the
// game's back key. A page cannot catch it directly; it can keep one history entry of its own above
// the page and hear when it is taken (popstate). Browsers skip such an entry when the page added
// it without the player's touch since, so the entry is put back at once and again at each touch
// or key. Does nothing outside the browser, where the back key comes from the keyboard.
namespace lantern {

class InputSystem;

// The back gestures from now on reach `input` (which must outlive the page's loop).
void catchPageBack(InputSystem& input);

// The game quit (the quit panel): a page cannot close its tab, so it says the game has closed and
// goes back past its own entry to the page the player came from, as a phone goes back to where
// the app was opened from. With nothing before it the page stays, saying how to play again.
void leavePageAfterQuit();

}  // namespace lantern
