#pragma once
// The level screen's buttons (game select): shuffle, hint, pause, the key tool and the bonus
// panel, forwarded to the level in play. Shuffle, hint and the key tool wait while a swipe is in
// progress; pause has its own rule (GameScene::Pausebtn).
//
// Template type "GameSlect"; the fields "shuffleButton", "hintButton", "pauseButton",
// "buykeyButton", "bonusButton" and "chapterButton" name the buttons it listens to (any may be left out).
#include "platform/core/component.h"

namespace lantern {

class Button;

class GameSlect : public Component {
 public:
  Button* shuffleButton = nullptr;
  Button* hintButton = nullptr;
  Button* pauseButton = nullptr;
  Button* buykeyButton = nullptr;
  Button* bonusButton = nullptr;
  // The Bible-chapter button.
  Button* chapterButton = nullptr;

  void shuffle();
  void hintbtn();
  void pausebtn();
  void Buykeybtn();
  // Opens the bonus panel.
  void bonusbtn();
  // Opens the page view of the current page's section.
  void chapterbtn();

  void awake() override;

 private:
  void bind(Button* button, void (GameSlect::*action)());
};

}  // namespace lantern
