// The key tool on the level screen: its count, lock and purchase.
#include "play/game_ctro_p.h"

#include "aids/buy_key_yd.h"
#include "platform/store/preferences.h"
#include "platform/ui/button.h"
#include "play/key_parent.h"
#include "shell/play_sound.h"
#include "state/level_mode.h"
#include "state/share_class.h"
#include "state/state_prefs.h"

namespace lantern {

// The record holds the level index the tool was bought for. Bought on 20, it is active again
// whenever 20 is set up; setting up 21 deletes it, so going back to 20 finds no purchase.
void gameCtroP::initkeySyNum() {
  Preferences& prefs = statePrefs();
  const int level = ShareClass::level;
  const std::string key = levelKeyToolKey();
  const std::optional<int> bought = savedInt(key);
  if (bought && *bought == level) {
    GameScene::initkeySyNum();
    keybuySet(true, false);
  } else {
    prefs.deleteKey(key);
    GameScene::initkeySyNum();
    keybuySet(false, false);
  }
}

// The buykey flag has to be set first, since keyToolLocked reads it below to decide the button's
// state.
void gameCtroP::keybuySet(bool flag, bool btnflag) {
  KeyParent::buykey = flag;
  for (KeyParent* key : keylist) {
    if (key) key->keyNumSet(flag, btnflag);
  }
  const bool locked = keyToolLocked();
  buykeySet(locked);
  if (Button* b = buykeyButton()) b->setInteractable(!locked);
}

// With a stored guide level of 0, index 15 is locked and 16 is open; a guide level of 18 keeps 16
// and 17 locked too.
bool gameCtroP::keyToolLocked() const {
  const int level = ShareClass::level;
  return KeyParent::buykey || level < statePrefs().getInt(kKeyGuideKey) ||
         level < kKeyToolFirstLevel;
}

void gameCtroP::buykeybtn() {
  // A press that reaches a locked tool (a queued click, a second tap) buys nothing.
  if (keyToolLocked()) return;
  if (Button* b = buykeyButton()) b->setInteractable(false);
  // The tutorial's press ends here and never reaches the paid purchase.
  if (buyKeyYd::flag) {
    PlaySound::Psound.playsound(0);
    PlaySound::Psound.playsound(10);
    if (buyKeyYd* yd = buyKeyYd::single.get()) yd->btnbuy();
    return;
  }
  GameScene::buykeybtn();
}

void gameCtroP::buykeySuccess() { statePrefs().setInt(levelKeyToolKey(), ShareClass::level); }

// Runs keybuySet with the badges popping in, which also locks the button because the tool is now
// active.
void gameCtroP::afterbuyKey() { keybuySet(true, true); }

}  // namespace lantern
