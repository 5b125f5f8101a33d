// GameScene: the hint button.
#include <spdlog/spdlog.h>

#include "aids/hint_order.h"
#include "aids/mulhint.h"
#include "platform/core/test_point.h"
#include "platform/platform.h"
#include "platform/store/preferences.h"
#include "platform/ui/input.h"
#include "play/game_scene.h"
#include "rewards/scjinbi.h"
#include "shell/play_sound.h"
#include "shell/tanchuang.h"
#include "state/play_record.h"
#include "state/state_prefs.h"

namespace lantern {

void GameScene::hintbtn() {
  const int price = hintPriceNow();
  if (platform().input && platform().input->touchCount() > 1) return;
  PlaySound::Psound.playsound(0);
  scjinbi* wallet = scjinbi::single.get();
  const int coins = wallet ? wallet->coin : 0;
  if (coins < price && !tanchuang::ishaveNowPopup()) return;
  PlaySound::Psound.playsound(10);
  statePrefs().setInt("HintGuide1_0", 1);

  const std::optional<Point> cell =
      nextHintCell(valuearr, static_cast<int>(keylist.size()), hintPosition);
  if (!cell) return;  // every cell is revealed: nothing to show, nothing charged
  Mulhint* aids = Mulhint::single.get();
  if (!aids) {
    spdlog::error("[GameScene.hintbtn]: the screen has no Mulhint to reveal the cell; no charge");
    return;
  }
  // The price and the letter it buys are one transaction: a kill between them neither takes the
  // coins for nothing nor gives the letter free.
  Preferences::Batch purchase(statePrefs());
  if (tanchuang::ishaveNowPopup()) {
    // The hint tutorial asked for this hint: it is free and the tutorial closes.
    if (tanchuang* top = tanchuang::nowPopup()) top->tyback();
  } else if (wallet) {
    wallet->addcoin(-price);
    testPoint("purchase-saves");
  }
  aids->hint(Point(cell->y, cell->x));
  PlayRecord::hintUsed.fire();
}

}  // namespace lantern
