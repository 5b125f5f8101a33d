/*
 * Carries the player from a finished level to the next one. start() leads into sucaction(), which
 * labels the Next group and scales it in; only then does nextflag let the button or the back key
 * through next(). nextfunc() moves the level index once and closes the panel or loads the home
 * screen, and callback(), run after closing, has the level screen start the level now set.
 */
#include "play/finish_parent.h"

#include <spdlog/spdlog.h>

#include "platform/anim/view_tweens.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/text.h"
#include "platform/store/preferences.h"
#include "platform/ui/button.h"
#include "play/game_scene.h"
#include "shell/home_screen.h"
#include "shell/language_service.h"
#include "shell/play_sound.h"
#include "shell/pre_loading.h"
#include "state/share_class.h"
#include "state/share_event.h"
#include "state/state_prefs.h"

namespace lantern {

Weak<finishparent> finishparent::Instance;

namespace {
[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] { finishparent::reset(); });
}  // namespace

void finishparent::reset() {
  Instance.reset();
  levelCflag = false;
  pageFflag = false;
}

View* finishparent::Open() { return CreatPrefabsForName(kTemplateName, 0, true); }

void finishparent::awake() {
  if (nextButton) {
    // A weak handle, since the click handler must not touch a panel that is already destroyed.
    Weak<finishparent> self(this);
    nextButton->onClick.subscribe([self] {
      if (auto* p = self.get()) p->next();
    });
  }
}

void finishparent::start() {
  Instance.reset(this);
  Preferences& prefs = statePrefs();
  if (prefs.hasKey(ShareClass::EWKEY())) prefs.deleteKey(ShareClass::EWKEY());
  sucaction();
}

void finishparent::onDestroy() {
  if (Instance.get() == this) Instance.reset();
}

void finishparent::sucaction() {
  // Levels count from 0, so with 100 levels this holds on level 99: no chapter follows, and the
  // button reads "Next" and comes after the short delay.
  if (ShareClass::MaxLevel() == ShareClass::level + 1) pageFflag = false;
  if (View* mask = ShareClass::MaskPanel()) {
    if (auto* image = mask->getComponent<Image>()) image->setColor(Color{0, 0, 0, kMaskAlpha});
  }
  LanguageService& texts = LanguageService::Instance();
  if (nextT) {
    nextT->setText(levelCflag && pageFflag ? texts.GetStringByKey("Chapter", "Chapter")
                                           : texts.GetStringByKey("Next", "Next"));
  }
  PlaySound::Psound.playsound(3);
  // Without a button group no animation will end to raise nextflag, so it is raised here, or the
  // back key would stay dead.
  if (!nextbtn) {
    nextflag = true;
    return;
  }
  nextbtn->rect().setLocalScale({0, 0, 0});
  Weak<finishparent> self(this);
  tweenScale(*nextbtn, 1.0f, kNextAppearSeconds)
      .setEase(Ease::OutBack)
      .setDelay(pageFflag ? kNextDelayPage : kNextDelay)
      .onComplete([self] {
        if (auto* p = self.get()) p->nextflag = true;
      });
}

void finishparent::next() {
  if (!nextflag) return;
  PlaySound::Psound.playsound(0);
  nextfunc();
}

void finishparent::nextfunc() {
  // Next and the back key in one frame, or a reward closing the panel as the player taps Next,
  // must move on once: a second call would skip a level.
  if (movedOn_) return;
  movedOn_ = true;
  // FINISHNUM is a count and level an index: with 5 finished, level 4 moves on to 5, while an
  // unfinished level 5 stays.
  if (ShareClass::level < statePrefs().getInt(ShareClass::FINISHNUM())) ++ShareClass::level;
  // After the last level the way on is the home screen; without one, the panel closes like any
  // other and the level screen shows the finished-every-level card.
  if (ShareClass::level < ShareClass::MaxLevel() || !HomeScreen::built) {
    backAction(view(), 0);
  } else if (PreLoading* preloader = PreLoading::instance()) {
    preloader->loadScene(HomeScreen::kName);
  }
}

void finishparent::tyback() {
  tanchuang::tyback();
  next();
}

void finishparent::callback() {
  ShareEvent::MaskPanelset(false);
  if (auto* scene = GameScene::single.get()) {
    scene->sucClear();
  } else {
    spdlog::warn("[finishparent.callback]: no level screen to start the next level on");
  }
  levelCflag = false;
  pageFflag = false;
}

}  // namespace lantern
