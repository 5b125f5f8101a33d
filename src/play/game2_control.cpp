#include "play/game2_control.h"

#include <string>

#include "ads/new_celue.h"
#include "bible/bible_panels.h"
#include "bible/read_bible.h"
#include "aids/hint_order.h"
#include "aids/mulhint.h"
#include "platform/anim/tween.h"
#include "platform/anim/view_tweens.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/text.h"
#include "platform/platform.h"
#include "platform/store/preferences.h"
#include "aids/huaci_yd.h"
#include "shell/tuisong.h"
#include "play/kthemes.h"
#include "shell/bgm_controller.h"
#include "shell/game_match.h"
#include "shell/my_sprite.h"
#include "shell/play_sound.h"
#include "state/generalfunction.h"
#include "state/share_class.h"
#include "state/share_event.h"
#include "state/state_prefs.h"

namespace lantern {

void Game2Control::start() {
  refitSub_ = GameMatch::OnRefit.subscribe([this] { refitBoard(); });
  BgmController::Play();
  MySprite::initScenSprite("key");
  initGame();
}

void Game2Control::initGame() {
  // The screen's fit sizes the board area when the banner check fires.
  ShareEvent::BannerCheck();
  if (Generalfunction::panx <= 0 || Generalfunction::pany <= 0) fitBoardWithoutBanner();
  GameScene::initGame();
  initguanword();
  // A level that cannot be played shows its card and nothing else: no wheel, no popups. It is not
  // a finished level either: reached with Next (sucClear set sucflag), the back key must pause.
  if (contentProblem != LevelProblem::None) {
    sucflag = false;
    return;
  }
  initHintPrice();
  keyReady(kWheelRadius);
  GameReady();
  initkeySyNum();
  themeHint::size = Vsize;
  huaciYd::Open();
}

void Game2Control::fitBoardWithoutBanner() {
  Engine* engine = platform().engine;
  const Vec2 canvas = engine ? engine->root().rect().rectSize() : Engine::kReferenceSize;
  Generalfunction::setPanV(GameMatch::compute(canvas, 0).pan);
}

void Game2Control::refitBoard() {
  if (valuearr.empty()) return;
  Vsize = Generalfunction::instance().initValue(valuearr);
  themeHint::size = Vsize;
}

void Game2Control::onDestroy() {
  GameMatch::OnRefit.unsubscribe(refitSub_);
  dropMode();
  GameScene::onDestroy();
}

void Game2Control::initHintPrice() {
  if (!HintPriceText) return;
  // The same number the hint charges, discount included.
  HintPriceText->setText(std::to_string(hintPriceNow()));
}

void Game2Control::buykeySet(bool flag) {
  if (zheimobj) zheimobj->setActive(flag);
  if (ShareClass::level >= kKeyToolFirstLevel) {
    if (zheimobj && buykeySpr) {
      if (auto* cover = zheimobj->getComponent<Image>()) {
        cover->setSprite(buykeySpr);
        cover->setColor({1, 1, 1, 0.35f});
      }
    }
    if (LetterFrequencyCoinText) LetterFrequencyCoinText->setText(std::to_string(kKeyToolPrice));
    if (keybuyTextobj) keybuyTextobj->setActive(true);
  } else if (keybuyTextobj) {
    keybuyTextobj->setActive(false);
  }
}

void Game2Control::OpenGenesis() {
  PlaySound::Psound.playsound(0);
  Genesis::currentLine = ReadBible::ReadingLine();
  Genesis::Open();
}

void Game2Control::BeforSuccess() {
  KthemesArray.clear();
  for (KeyParent* key : keylist) KthemesArray.push_back(dynamic_cast<Kthemes*>(key));
  startRoutine(vanishKeys());
}

Routine Game2Control::vanishKeys() {
  co_await nextFrame();
  Sequence lastKey;
  for (Kthemes* key : KthemesArray) {
    if (!key) continue;
    key->lizibof();
    lastKey = sequence();
    lastKey.append(tweenScale(key->view(), 1.05f, kVanishGrowSeconds))
        .append(tweenScale(key->view(), 0.01f, kVanishShrinkSeconds))
        .setTarget(key->view());
  }
  // Done once the last key has shrunk (or was taken away under its animation).
  auto vanished = [lastKey] { return !lastKey.isActive(); };
  co_await until(vanished);
  co_await seconds(kAfterVanishSeconds);
  success(false);
}

}  // namespace lantern
