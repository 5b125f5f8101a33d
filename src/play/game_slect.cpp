#include "play/game_slect.h"

#include <spdlog/spdlog.h>

#include "aids/epanl.h"
#include "platform/ui/button.h"
#include "play/game2_control.h"
#include "play/game_scene.h"
#include "play/key_parent.h"

namespace lantern {

void GameSlect::awake() {
  bind(shuffleButton, &GameSlect::shuffle);
  bind(hintButton, &GameSlect::hintbtn);
  bind(pauseButton, &GameSlect::pausebtn);
  bind(buykeyButton, &GameSlect::Buykeybtn);
  bind(bonusButton, &GameSlect::bonusbtn);
  bind(chapterButton, &GameSlect::chapterbtn);
}

void GameSlect::bind(Button* button, void (GameSlect::*action)()) {
  if (!button) return;
  Weak<GameSlect> self(this);
  // The listener holds only a weak handle: a button outliving this component calls nothing.
  button->onClick.subscribe([self, action] {
    if (auto* s = self.get()) (s->*action)();
  });
}

void GameSlect::shuffle() {
  if (!KeyParent::keys.empty()) return;
  if (auto* scene = GameScene::single.get()) scene->shuffle();
}

void GameSlect::hintbtn() {
  if (!KeyParent::keys.empty()) return;
  if (auto* scene = GameScene::single.get()) scene->hintbtn();
}

void GameSlect::pausebtn() {
  if (auto* scene = GameScene::single.get()) scene->Pausebtn();
}

void GameSlect::bonusbtn() {
  GameScene* scene = GameScene::single.get();
  if (scene && scene->ep) scene->ep->dianji(true);
}

void GameSlect::chapterbtn() {
  // A swipe in progress keeps the screen: the page view would open over a held key.
  if (!KeyParent::keys.empty()) return;
  if (auto* c = dynamic_cast<Game2Control*>(GameScene::single.get())) c->OpenGenesis();
}

void GameSlect::Buykeybtn() {
  if (!KeyParent::keys.empty()) return;
  if (auto* scene = GameScene::single.get()) scene->buykeybtn();
}

}  // namespace lantern
