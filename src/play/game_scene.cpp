#include "play/game_scene.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "aids/bonus_reward_manager.h"
#include "aids/epanl.h"
#include "aids/hintshake_p.h"
#include "platform/core/engine.h"
#include "platform/core/test_point.h"
#include "platform/core/view.h"
#include "platform/gfx/graphic.h"
#include "platform/platform.h"
#include "platform/store/preferences.h"
#include "platform/ui/input.h"
#include "aids/encourage.h"
#include "aids/hintyd.h"
#include "aids/huaci_yd.h"
#include "aids/key_lift.h"
#include "play/key_order.h"
#include "play/key_parent.h"
#include "play/tishi.h"
#include "play/word_parent.h"
#include "play/xs_text_p.h"
#include "shell/play_sound.h"
#include "shell/tanchuang.h"
#include "state/play_record.h"
#include "state/generalfunction.h"
#include "state/letters.h"
#include "state/share_class.h"
#include "state/share_event.h"
#include "state/state_prefs.h"

namespace lantern {

Weak<GameScene> GameScene::single;

namespace {
[[maybe_unused]] const SubscriptionId kResetHook =
    Engine::onReset([] { GameScene::single.reset(); });
}  // namespace

void GameScene::awake() {
  if (MaskPanel) ShareClass::MaskPanel(MaskPanel);
  // The preview is a template of its own and cannot name the bonus button; the screen can.
  if (xText && !xText->Ewposition && ep && ep->eBtn) xText->Ewposition = ep->eBtn;
  single.reset(this);
  keyLift = &view().addComponent<KeyLift>();
  wakeinit();
  Weak<GameScene> self(this);
  bonusSubscription_ = ShareEvent::bonusCollectEvent.subscribe([self] {
    if (auto* scene = self.get()) scene->SetBonusYingActive();
  });
  if (BonusRewardManager::isLastStage()) SetBonusYingActive();
}

void GameScene::onDestroy() {
  ShareEvent::bonusCollectEvent.unsubscribe(bonusSubscription_);
  if (single.get() == this) single.reset();
}

void GameScene::SetBonusYingActive() {
  if (BonusYing && !BonusYing->activeSelf()) BonusYing->setActive(true);
}

void GameScene::SetBonusYingDisable() {
  if (BonusYing && BonusYing->activeSelf()) BonusYing->setActive(false);
}

bool GameScene::maskShown() const {
  View* mask = ShareClass::MaskPanel();
  return mask && mask->activeInHierarchy();
}

void GameScene::update() {
  InputSystem* input = platform().input;
  if (!input) return;
  if (keyLift && keyLift->track(*this, *input)) return;
  const bool backTaken = typing(*input);
  if (input->backKeyDown() && !backTaken && input->touchCount() == 0) {
    const bool covered = tanchuang::isADcovering && tanchuang::isADcovering();
    if (covered) return;
    if (tanchuang::ishaveNowPopup()) {
      tanchuang::BackKey([] {});
      return;
    }
    if (!sucflag) Pausebtn();
  }
  if (input->pointerDownThisFrame()) {
    KeyParent::press = true;
    tapPressedElsewhere(*input);
  }
  if (input->pointerUpThisFrame()) {
    KeyParent::press = false;
    if (!judgeThisRelease(*input)) return;
    if (!maskShown() || huaciYd::syd) {
      panduan();
    } else {
      if (!keylist.empty() && keylist.front()) keylist.front()->clear();
      resetPreview();
    }
  }
}

void GameScene::onApplicationPause(bool paused) {
  // Coming back, not going away: a swipe the pause cut off is judged now. Only a swipe still in
  // progress: a word rejected just before the pause keeps its letters in the preview while it
  // shakes, and judging it again would count a second miss and shake it twice.
  if (!paused && !KeyParent::keys.empty()) panduan();
}

void GameScene::resetPreview() {
  if (!xText) return;
  xText->str = "";
  if (xText->rect) {
    xText->rect->rect().setLocalPosition({0, 0, 0});
    xText->rect->setActive(false);
  }
}

void GameScene::hidePreview() {
  if (!xText) return;
  if (xText->rect) xText->rect->setActive(false);
  xText->str = "";
}

void GameScene::panduan() {
  if (!keylist.empty() && keylist.front()) keylist.front()->clear();
  if (!xText || !xText->str || xText->str->empty()) return;
  const std::string w = *xText->str;
  const std::size_t letters = letterCount(w);
  if (letters < 2) {
    resetPreview();
    return;
  }
  Preferences& prefs = statePrefs();
  // Only a guide that can open may take the miss's feedback: it is the one miss without a shake.
  const bool hintGuideDue =
      hintyd::built && !prefs.hasKey("HintGuide1_0") && ShareClass::frontierLevel() > 1;

  bool accepted = false;
  bool miss = false;
  const bool lengthOnBoard = std::any_of(
      wordStr.begin(), wordStr.end(), [&](const std::string& s) { return letterCount(s) == letters; });
  bool lengthToast = false;
  if (!lengthOnBoard) {
    lengthToast = !huaciYd::syd;
    miss = true;
  } else if (std::find(vstrF.begin(), vstrF.end(), w) != vstrF.end()) {
    PlaySound::Psound.playsound(8);
    havewords(w);
    accepted = true;
    miss = true;
  } else if (std::find(wordStr.begin(), wordStr.end(), w) != wordStr.end()) {
    for (int i = 0; i < static_cast<int>(wordStr.size()); ++i) {
      if (wordStr[i] != w) continue;
      // The last word is saved twice: the record with every word, then the completion. They go
      // to the store together, so no kill can leave the first without the second.
      std::optional<Preferences::Batch> together;
      if (vstrF.size() + 1 == wordStr.size()) together.emplace(prefs);
      vstrF.push_back(w);
      zhengque(i);
      if (vstrF.size() == wordStr.size()) {
        testPoint("last-word-saves");
        lockCompleted();
      }
    }
    accepted = true;
  } else {
    const int bonus = ep ? ep->containtype(w) : 0;
    if (bonus == 1) {
      PlaySound::Psound.playsound(9);
      xText->Eword();
      accepted = true;
    } else if (bonus == 2) {
      PlaySound::Psound.playsound(8);
      if (auto* toast = tishi::single.get()) toast->setText(2);
      accepted = true;
      miss = true;
    } else {
      miss = true;
    }
  }

  HintshakeP::cuowunum = miss ? HintshakeP::cuowunum + 1 : 0;

  // The guide opens only where its button is on screen; where it cannot, the miss keeps its
  // feedback like any other.
  const bool guided = !accepted && hintGuideDue && hintyd::yd(0);
  if (lengthToast && !guided) {
    if (auto* toast = tishi::single.get()) toast->setText(0);
  }
  if (guided) {
    hidePreview();
  } else if (!accepted) {
    xText->cuowu();
  } else {
    hidePreview();
  }
}

void GameScene::lockCompleted() {
  sucflag = true;
  if (View* mask = ShareClass::MaskPanel()) {
    if (auto* image = mask->getComponent<Image>()) image->setColor(Color::clear());
  }
  ShareEvent::MaskPanelset(true);
  jiluJINdu();
}

void GameScene::completeRestored() {
  spdlog::info("[GameScene]: the saved progress of level {} has every word; completing it",
               ShareClass::level + 1);
  lockCompleted();
  startRoutine(restoredFilled());
}

Routine GameScene::restoredFilled() {
  // As if the last word had just filled, once the level on screen has had its first frame.
  co_await nextFrame();
  allFilled();
}

void GameScene::havewords(const std::string& w) {
  auto it = std::find(wordStr.begin(), wordStr.end(), w);
  const std::size_t n = it == wordStr.end() ? 0 : static_cast<std::size_t>(it - wordStr.begin());
  if (n >= valuearr.size()) return;
  for (WordParent* cell : valuearr[n]) {
    if (cell) cell->shake();
  }
}

void GameScene::zhengque(int n) {
  PlayRecord::wordFound.fire();
  PlaySound::Psound.playsound(5);
  if (gulisrc) gulisrc->guliAction();
  std::vector<Vec3> positions;
  if (n >= 0 && n < static_cast<int>(valuearr.size())) {
    for (WordParent* cell : valuearr[n]) {
      if (!cell) continue;
      positions.push_back(cell->view().rect().worldPosition());
      cell->setValue("", 3);
    }
  }
  if (xText) xText->zhenque(positions, Vsize);
  setValue(n, false);
  jiluJINdu();
}

void GameScene::setbeforSetValue(int n) { GxKeySyforWord(n); }

void GameScene::BeforSuccess() { success(false); }

void GameScene::success(bool) {}

void GameScene::initGame() { loadfinish = false; }

void GameScene::startSuccesstor() {
  if (loadfinish) return;
  loadfinish = true;
  startRoutine(nextFrameFinish());
}

Routine GameScene::nextFrameFinish() {
  co_await nextFrame();
  ADfinish();
}

void GameScene::Pausebtn() {
  if (!KeyParent::keys.empty()) return;
  PlaySound::Psound.playsound(0);
  tanchuang::CreatPrefabsForName("Pause", 0, true);
}

void GameScene::shuffle() {
  if (platform().input && platform().input->touchCount() > 1) return;
  PlaySound::Psound.playsound(0);
  PlaySound::Psound.playsound(6);
  Generalfunction& g = Generalfunction::instance();
  g.suiji();
  for (std::size_t i = 0; i < keylist.size() && i < g.position.size(); ++i) {
    if (keylist[i]) keylist[i]->rectposition(g.position[i]);
  }
  KeyOrder::save(*this);
}

}  // namespace lantern
