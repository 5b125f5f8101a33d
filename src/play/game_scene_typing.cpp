// GameScene: playing without dragging — the keyboard and tap-to-select.
//
// Neither has a judge of its own: a typed or tapped letter is a key entering the selection
// exactly as a finger sliding onto it (KeyParent::panduan), and a release calls the same
// GameScene::panduan a lifted finger does. So the path, the preview, the sounds, the found-word
// flights, the bonus words and the misses are the swipe's, and so are the refusals (a moving
// key, the key tool's spent letters, an open panel).
#include "play/game_scene.h"

#include <algorithm>

#include "aids/huaci_yd.h"
#include "platform/core/view.h"
#include "platform/store/preferences.h"
#include "platform/ui/input.h"
#include "play/gui_bezier_path.h"
#include "play/key_parent.h"
#include "play/kthemes.h"
#include "play/xs_text_p.h"
#include "shell/play_sound.h"
#include "shell/tanchuang.h"
#include "state/letters.h"
#include "state/share_class.h"
#include "state/state_prefs.h"

namespace lantern {

namespace {

// The wrong-word sound: a typed letter that cannot join the word.
constexpr int kRefusedSound = 7;

bool previewHit(const xsTextP* preview, Vec2 at) {
  if (!preview || !preview->rect || !preview->rect->activeInHierarchy()) return false;
  const RectTransform& rt = preview->rect->rect();
  return rt.localRect().contains(rt.worldToLocal(at));
}

}  // namespace

bool GameScene::tapMode() { return statePrefs().getInt("TapToSelect", 0) == 1; }

bool GameScene::typing(const InputSystem& input) {
  bool backTaken = false;
  for (const KeyPress& key : input.keysThisFrame()) {
    // A finger on the wheel owns the word until it lifts.
    if (input.touchCount() > 0) continue;
    const bool covered = tanchuang::isADcovering && tanchuang::isADcovering();
    // The swipe guide dims the screen but its word's keys stay playable, on the keyboard too.
    const bool guide = huaciYd::syd;
    const bool blocked = sucflag || covered || ShareClass::Epanlf ||
                         (!guide && (maskShown() || tanchuang::ishaveNowPopup()));
    const bool selecting = !KeyParent::keys.empty();
    switch (key.code) {
      case KeyPress::Letter:
        if (!blocked && !typeLetter(key.text)) PlaySound::Psound.playsound(kRefusedSound);
        break;
      case KeyPress::Backspace:
        if (selecting) {
          takeBackLetter();
          backTaken = true;
        }
        break;
      case KeyPress::Escape:
        if (selecting) {
          cancelSelection();
          backTaken = true;
        }
        break;
      case KeyPress::Enter:
        if (selecting && !blocked) panduan();
        break;
      case KeyPress::Space:
        if (!selecting && !blocked) shuffle();
        break;
      case KeyPress::FullScreen:
        break;  // the window's, not the level's
    }
  }
  return backTaken;
}

bool GameScene::typeLetter(const std::string& letter) {
  for (KeyParent* key : keylist) {
    if (!key || key->shuffleflag || !key->view().activeInHierarchy()) continue;
    // Under a mask only a guide's lifted keys take letters, as they alone take touches.
    if (maskShown() && !key->huacflag) continue;
    if (KeyParent::buykey && key->numinG == 0) continue;
    if (!sameLettersIgnoringCase(key->tvalue(), letter)) continue;
    if (std::find(KeyParent::keys.begin(), KeyParent::keys.end(), key) != KeyParent::keys.end()) {
      continue;
    }
    key->panduan();
    return std::find(KeyParent::keys.begin(), KeyParent::keys.end(), key) !=
           KeyParent::keys.end();
  }
  return false;
}

void GameScene::takeBackLetter() {
  KeyParent::takeBackLast();
  if (KeyParent::keys.empty()) resetPreview();
}

void GameScene::cancelSelection() {
  if (!keylist.empty() && keylist.front()) keylist.front()->clear();
  KeyParent::keys.clear();
  resetPreview();
}

bool GameScene::judgeThisRelease(const InputSystem& input) {
  const int slid = KeyParent::slidOnto;
  const KeyParent* pressed = KeyParent::pressedKey;
  const bool pressedLast = KeyParent::pressedLast;
  KeyParent::slidOnto = 0;
  KeyParent::pressedKey = nullptr;
  KeyParent::pressedLast = false;
  if (KeyParent::keys.empty() || !tapMode()) return true;
  if (slid > 0) return true;                  // a swipe, judged as ever
  if (pressed && pressedLast) return true;    // the last key tapped again
  if (!pressed && previewHit(xText, input.pointerPosition())) return true;
  // A tap: the letters stay selected, and the path ends at the last key, not where the finger
  // lifted.
  if (GUIBezierPath* path = Kthemes::guixian.get()) path->dropFinger();
  return false;
}

void GameScene::tapPressedElsewhere(const InputSystem& input) {
  if (KeyParent::keys.empty() || KeyParent::pressedKey || !tapMode()) return;
  if (previewHit(xText, input.pointerPosition())) return;
  cancelSelection();
}

}  // namespace lantern
