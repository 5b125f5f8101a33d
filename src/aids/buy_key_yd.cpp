#include "aids/buy_key_yd.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "aids/tutorial_text.h"
#include "platform/anim/view_tweens.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/text.h"
#include "platform/store/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/input.h"
#include "platform/ui/component_registry.h"
#include "play/game_ctro_p.h"
#include "play/key_parent.h"
#include "play/value_keyarry.h"
#include "shell/language_service.h"
#include "shell/play_sound.h"
#include "state/level_mode.h"
#include "state/share_class.h"
#include "state/share_event.h"
#include "state/state_prefs.h"

namespace lantern {

Weak<buyKeyYd> buyKeyYd::single;

namespace {
// Statics outlive an engine reset, so both are cleared here; otherwise a later run could start
// with the free press still granted.
[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] {
  buyKeyYd::single.reset();
  buyKeyYd::flag = false;
});

// The hand's pulse: 1.05, to 0.95 and back over a second, again and again.
Sequence pulse(View& hand) {
  // Each loop restarts from this scale and also ends on it, so the endless pulse has no visible
  // jump.
  hand.rect().setLocalScale({1.05f, 1.05f, 1});
  Sequence s = sequence();
  s.append(tweenScale(hand, 0.95f, 0.5)).append(tweenScale(hand, 1.05f, 0.5));
  s.setLoops(-1, LoopType::Restart).setTarget(hand);
  return s;
}
}  // namespace

bool buyKeyYd::isYd() {
  Preferences& prefs = statePrefs();
  const int level = ShareClass::level;
  const std::optional<int> due = savedInt(kKeyGuideKey);
  if (!due) {
    if (prefs.hasKey(kKeyGuideKey))
      spdlog::warn("[buyKeyYd.isYd]: \"{}\" is not an int; starting its count again", kKeyGuideKey);
    // Starting at level index 3 stores the tool's first level, while starting at 20 stores 25, so
    // a player already past that level still gets a few levels first.
    prefs.setInt(kKeyGuideKey, level < gameCtroP::kKeyToolFirstLevel
                                   ? gameCtroP::kKeyToolFirstLevel
                                   : level + 5);
    return false;
  }
  // The -1 left by an earlier showing is below zero and ends here whatever the level.
  if (*due < 0 || level < *due) return false;
  // Marked as shown before the panel exists; startYd writes a new due level if the panel then
  // fails to open.
  prefs.setInt(kKeyGuideKey, -1);
  return true;
}

void buyKeyYd::startYd() {
  flag = isYd();
  if (!flag) return;
  if (!CreatPrefabsForName(kTemplateName, 0, false)) {
    // Without its panel the tutorial cannot show; it is due again at the next level start.
    spdlog::error("[buyKeyYd.startYd]: the tutorial's panel did not open");
    flag = false;
    statePrefs().setInt(kKeyGuideKey, ShareClass::level + 1);
  }
}

void buyKeyYd::awake() {
  single.reset(this);
  if (thisbtn) {
    // Stays off until afterFree has finished, matching the done_ test that holds back the back
    // key.
    thisbtn->setInteractable(false);
    thisbtn->onClick.subscribe([this] { guanbi(); });
  }
}

void buyKeyYd::start() {
  game = dynamic_cast<gameCtroP*>(GameScene::single.get());
  valueKeyarry* pools = valueKeyarry::single.get();
  keyPanl = pools ? pools->KeyPanel : nullptr;
  if (!game || !keyPanl || !game->buykeyobj || !game->buykeyobj->parent()) {
    // Nothing to point at: the tutorial must not trap the player behind its dim layer.
    spdlog::warn("[buyKeyYd]: no wheel or key tool button on this screen; the tutorial closes");
    flag = false;
    closed_ = true;
    ShareEvent::MaskPanelset(false);
    return;
  }
  Keyparent = keyPanl->parent();
  killTweens(*keyPanl, true);
  lift(*keyPanl);
  buybtn = game->buykeyobj->parent();
  lift(*buybtn);
  buycoin = buybtn->find("coin");
  if (buycoin) buycoin->setActive(false);
  if (freeobj) {
    lift(*freeobj, game->buykeyobj, false);
    freeobj->rect().setLocalPosition({0, 0, 0});
    freeobj->setActive(true);
  }
  view().setActive(true);
  placeBubble();
  ShareEvent::MaskPanelset(true);
  if (shou) Saction = pulse(*shou);
  if (content)
    content->setText(LanguageService::Instance().GetStringByKey(
        "KeyFrequencyYd0", "Tap here to see how often each letter is used. This one is free!"));
}

// The words sit above the wheel's highest key on any screen: placed by the template alone, the
// lifted wheel covered the bubble's last line on a tall phone ("...how o[W]ach letter...").
void buyKeyYd::placeBubble() {
  View* bubble = content ? content->view().parent() : nullptr;
  if (!bubble || !keyPanl) return;
  float top = -1e9f;
  for (const auto& key : keyPanl->children()) {
    if (!key->activeSelf()) continue;
    // From the key's centre and its size, not its scale: the keys may still be growing in.
    const float half = key->rect().localRect().height * 0.5f * keyPanl->rect().worldScale().y;
    top = std::max(top, canvasCentre(*key).y + half);
  }
  if (top < -1e8f) return;
  Vec2 lo, hi;
  worldBounds(*bubble, lo, hi);
  constexpr float kGap = 16;
  if (lo.y >= top + kGap) return;
  const Vec3 at = bubble->rect().worldPosition();
  bubble->rect().setWorldPosition({at.x, at.y + (top + kGap - lo.y), at.z});
}

void buyKeyYd::btnbuy() {
  if (!game) return;
  Saction.kill();
  if (shou) {
    shou->rect().setLocalScale({1, 1, 1});
    shou->setActive(false);
  }
  flag = false;
  statePrefs().setInt(levelKeyToolKey(), ShareClass::level);
  if (content && content->view().parent()) content->view().parent()->setActive(false);
  game->buykeyAction();
  startRoutine(afterFree());
}

Routine buyKeyYd::afterFree() {
  co_await seconds(0.5);
  if (freeobj) {
    giveBack(*freeobj);
    freeobj->setActive(false);
  }
  co_await seconds(0.4);
  // The wheel goes back in its old place among its siblings (under the base would hide it).
  if (keyPanl) giveBack(*keyPanl);
  if (buybtn) giveBack(*buybtn);
  if (buycoin) buycoin->setActive(true);
  if (content && content->view().parent()) content->view().parent()->setActive(true);
  // With no keys the letter stays empty and the count 0, but the routine still runs to its end so
  // that the tutorial can be closed.
  KeyParent* first = game && !game->keylist.empty() ? game->keylist.front() : nullptr;
  std::string letter;
  int count = 0;
  if (first) {
    lift(first->view());
    first->yingactive(true);
    // Held weakly, because the key belongs to the level and may be gone by the time the halo is to
    // be ended.
    lifted_.reset(first);
    letter = first->tvalue();
    count = first->NuminG();
  }
  if (content)
    content->setText(fillPlaceholders(
        LanguageService::Instance().GetStringByKey("KeyFrequencyYd1",
                                                   "The letter {0} is still needed: {1} left."),
        {letter, std::to_string(count)}));
  // Both ways of closing open up together, once the borrowed views are back and the text is set.
  done_ = true;
  if (thisbtn) thisbtn->setInteractable(true);
}

void buyKeyYd::guanbi() {
  if (closed_) return;
  closed_ = true;
  PlaySound::Psound.playsound(0);
  if (KeyParent* key = lifted_.get()) key->yingactive(false);
  lifted_.reset();
  giveBackAll();
  view().setActive(false);
  ShareEvent::MaskPanelset(false);
}

void buyKeyYd::tyback() {
  // Not before the demonstration has finished: the tool is being handed over.
  if (!done_) return;
  tanchuang::tyback();
  guanbi();
}

void buyKeyYd::callback() { ShareEvent::MaskPanelset(false); }

void buyKeyYd::onDestroy() {
  // Closed by the whole stack of panels going: the lifted views went back as the panel was
  // hidden; the first key's halo ends and the price shows again.
  if (!closed_) {
    if (KeyParent* key = lifted_.get()) key->yingactive(false);
    // The coin belongs to the level screen, which may be torn down before this panel, hence the
    // destroyed test.
    if (buycoin && !buycoin->isDestroyed()) buycoin->setActive(true);
  }
  flag = false;
  // Cleared only if it still points here, so a tutorial opened since keeps its own entry.
  if (single.get() == this) single.reset();
  Saction.kill();
}

void buyKeyYd::registerType(ComponentRegistry& registry) {
  registry.add<buyKeyYd>("buyKeyYd")
      .field("shou", &buyKeyYd::shou)
      .field("freeobj", &buyKeyYd::freeobj)
      .field("content", &buyKeyYd::content)
      .field("thisbtn", &buyKeyYd::thisbtn);
}

}  // namespace lantern
