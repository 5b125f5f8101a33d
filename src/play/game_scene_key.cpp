// GameScene: the key tool's counts and its paid purchase.
#include <spdlog/spdlog.h>

#include <algorithm>

#include "aids/mulhint.h"
#include "platform/core/test_point.h"
#include "platform/core/view.h"
#include "platform/store/preferences.h"
#include "platform/gfx/text.h"
#include "platform/platform.h"
#include "platform/ui/button.h"
#include "platform/ui/templates.h"
#include "play/game_scene.h"
#include "play/key_parent.h"
#include "rewards/scjinbi.h"
#include "shell/play_sound.h"
#include "state/play_record.h"
#include "state/letters.h"
#include "state/state_prefs.h"

namespace lantern {

void GameScene::initkeySyNum() {
  keysynum.clear();
  for (const std::string& word : wordStr) {
    if (std::find(vstrF.begin(), vstrF.end(), word) != vstrF.end()) continue;
    for (std::string& letter : splitLetters(word)) ++keysynum[letter];
  }
  for (KeyParent* key : keylist) {
    if (!key) continue;
    auto it = keysynum.find(key->tvalue());
    // A letter none of the remaining words needs gets 0, not what the key showed last level.
    key->NuminG(it == keysynum.end() ? 0 : it->second);
  }
  keysynum.clear();
}

void GameScene::GxKeySyforWord(int n) {
  if (n < 0 || n >= static_cast<int>(wordStr.size())) return;
  for (const std::string& letter : splitLetters(wordStr[n])) {
    for (KeyParent* key : keylist) {
      // Never below 0: a count that went negative would show a badge on a used-up letter.
      if (key && key->tvalue() == letter) key->NuminG(std::max(0, key->NuminG() - 1));
    }
  }
}

Button* GameScene::buykeyButton() const {
  return buykeyobj ? buykeyobj->getComponent<Button>() : nullptr;
}

void GameScene::buykeybtn() {
  PlaySound::Psound.playsound(0);
  scjinbi* wallet = scjinbi::single.get();
  if (!wallet || wallet->coin < kKeyToolPrice) {
    if (!wallet) spdlog::error("[GameScene.buykeybtn]: no coin counter on the screen");
    if (Button* b = buykeyButton()) b->setInteractable(true);
    return;
  }
  PlaySound::Psound.playsound(10);
  // The price and the tool's record for this level are one transaction.
  Preferences::Batch purchase(statePrefs());
  wallet->addcoin(-kKeyToolPrice);
  testPoint("purchase-saves");
  buykeyAction();
  buykeySuccess();
  PlayRecord::keyToolBought.fire();
}

void GameScene::buykeyAction() {
  TemplateLibrary* templates = platform().templates;
  if (buykeyobj && templates) {
    for (KeyParent* key : keylist) {
      if (!key || !key->NumInGameT) continue;
      std::string error;
      View* token = templates->instantiate(buykprb, *buykeyobj, &error);
      if (!token) {
        // The badges still come; only the flight is missing.
        spdlog::error("[GameScene.buykeyAction]: cannot build \"{}\": {}", buykprb, error);
        break;
      }
      token->rect().setLocalPosition({0, 0, 0});
      token->rect().setLocalScale({1, 1, 1});
      if (auto* mover = token->getComponent<ArcMove>())
        mover->end = key->NumInGameT->view().rect().worldPosition();
    }
  }
  invoke("afterbuyKey", kKeyTokenSeconds, [this] { afterbuyKey(); });
}

}  // namespace lantern
