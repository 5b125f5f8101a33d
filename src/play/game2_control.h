#pragma once
// The controller of the level screen "Game_0" as it looks (the themed controller): it starts the
// music and the letter pictures and sets up the level when the screen starts, runs the set-up
// steps for every level, shows the hint price, and lets the wheel keys vanish before the
// level-complete bookkeeping.
//
// Timing of the vanishing keys (engine frame time): one frame, then every key plays its sparkles,
// grows to 1.05 over 0.2 s and shrinks to 0.01 over 0.1 s; 0.5 s after the last key has shrunk,
// success(false).
#include <vector>

#include "platform/core/event_list.h"
#include "play/game_ctro_p.h"

namespace lantern {

class Image;
class Kthemes;
class Sprite;
class Text;
class View;

class Game2Control : public gameCtroP {
 public:
  // Key tool views: the dim cover of its button (zhe: cover), its price label's view, the
  // cover's sprite, and the price label.
  View* zheimobj = nullptr;
  View* keybuyTextobj = nullptr;
  const Sprite* buykeySpr = nullptr;
  Text* LetterFrequencyCoinText = nullptr;
  // The hint button's price label.
  Text* HintPriceText = nullptr;
  // The wheel keys as themed keys, filled when the level ends.
  std::vector<Kthemes*> KthemesArray;

  static constexpr double kVanishGrowSeconds = 0.2;
  static constexpr double kVanishShrinkSeconds = 0.1;
  static constexpr double kAfterVanishSeconds = 0.5;
  void initGame() override;
  void BeforSuccess() override;
  void initHintPrice();
  // The key tool's button: covered while locked; from its first level on the price shows and a
  // bought tool's cover is its own faint picture.
  void buykeySet(bool flag) override;
  // The Bible-chapter button.
  void OpenGenesis();

  void start() override;
  void onDestroy() override;

 private:
  // A screen without GameMatch (a test's own) gets the board area of a screen with no banner.
  void fitBoardWithoutBanner();
  // The canvas changed size: the board is laid out again in its new area.
  void refitBoard();
  SubscriptionId refitSub_ = 0;
  Routine vanishKeys();
};

}  // namespace lantern
