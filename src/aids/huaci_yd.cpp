#include "aids/huaci_yd.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <spdlog/spdlog.h>

#include "aids/tutorial_text.h"
#include "platform/anim/view_tweens.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/text.h"
#include "platform/store/preferences.h"
#include "platform/ui/component_registry.h"
#include "play/game_scene.h"
#include "play/key_parent.h"
#include "play/value_keyarry.h"
#include "play/word_parent.h"
#include "shell/language_service.h"
#include "state/letters.h"
#include "state/share_class.h"
#include "state/share_event.h"
#include "state/state_prefs.h"

namespace lantern {

namespace {
[[maybe_unused]] const SubscriptionId kResetHook = Engine::onReset([] {
  huaciYd::syd = false;
  huaciYd::requests = 0;
});

// A view's place in `space`'s own coordinates.
Vec2 placeIn(const View& space, const View& v) {
  return space.rect().worldToLocal(v.rect().worldPosition().xy());
}
}  // namespace

huaciYd::Target huaciYd::target() {
  Target out;
  GameScene* scene = GameScene::single.get();
  if (!scene || scene->wordStr.empty()) return out;
  const std::string& w = scene->wordStr.front();
  if (std::find(scene->vstrF.begin(), scene->vstrF.end(), w) != scene->vstrF.end()) return out;
  const std::vector<std::string> letters = splitLetters(w);
  if (letters.size() < 2) return out;
  std::vector<KeyParent*> keys;
  for (const std::string& letter : letters) {
    KeyParent* found = nullptr;
    for (KeyParent* key : scene->keylist) {
      if (!key || !key->view().activeInHierarchy() || !key->view().parent()) continue;
      if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
      if (sameLettersIgnoringCase(key->tvalue(), letter)) {
        found = key;
        break;
      }
    }
    if (!found) return out;
    keys.push_back(found);
  }
  out.word = w;
  out.keys = std::move(keys);
  if (!scene->valuearr.empty()) out.cells = scene->valuearr.front();
  return out;
}

bool huaciYd::Open() {
  ++requests;
  Preferences& prefs = statePrefs();
  if (ShareClass::frontierLevel() > 0 || prefs.hasKey(kPlayGuideKey)) return false;
  if (target().word.empty()) {
    // A resumed first level whose first word is found, or a wheel that cannot spell it: nothing
    // to demonstrate, and a guide with nothing to swipe would hold the player behind its mask.
    spdlog::info("[huaciYd.Open]: the first word cannot be swiped now; no guide");
    return false;
  }
  return CreatPrefabsForName(kTemplateName, 0, false) != nullptr;
}

void huaciYd::start() {
  if (closed_) return;
  valueKeyarry* pools = valueKeyarry::single.get();
  valuePanl = pools ? pools->WordPanel : nullptr;
  keypanl = pools ? pools->KeyPanel : nullptr;
  const Target aim = target();
  if (aim.word.empty()) {
    spdlog::warn("[huaciYd]: the first word went before the guide's first frame; it closes");
    closed_ = true;
    ShareEvent::MaskPanelset(false);
    return;
  }
  startKey = aim.keys[0];
  finishKey = aim.keys[1];
  value = aim.cells;
  const std::vector<std::string> letters = splitLetters(aim.word);
  if (t)
    t->setText(fillPlaceholders(
        LanguageService::Instance().GetStringByKey("HelpYd", "Swipe from {0} to {1} to spell {2}."),
        {letters[0], letters[1], aim.word}));
  syd = true;
  // The row of the word, then the keys, as the guide's first children (under its line, hand and
  // text), each where the player saw it.
  for (auto it = value.rbegin(); it != value.rend(); ++it) {
    if (!*it) continue;
    lift((*it)->view());
    (*it)->view().setAsFirstSibling();
  }
  for (auto it = aim.keys.rbegin(); it != aim.keys.rend(); ++it) {
    KeyParent* key = *it;
    key->huacflag = true;
    lift(key->view());
    key->view().setAsFirstSibling();
    keys_.insert(keys_.begin(), Weak<KeyParent>(key));
  }
  const Vec2 from = placeIn(view(), startKey->view());
  const Vec2 to = placeIn(view(), finishKey->view());
  if (xian) {
    // Under the keys, as the swipe line of the wheel is, so their letters stay readable.
    xian->setAsFirstSibling();
    const Vec2 d = to - from;
    xian->rect().setLocalPosition({from.x, from.y, 0});
    xian->rect().setSizeDelta({std::sqrt(d.x * d.x + d.y * d.y), kLineThickness});
    xian->rect().setLocalRotationZ(std::atan2(d.y, d.x) * 180.0f / std::numbers::pi_v<float>);
    xian->setActive(true);
  }
  if (shou) {
    const Vec2 a = from + kHandOffset;
    const Vec2 b = to + kHandOffset;
    shou->rect().setLocalPosition({a.x, a.y, 0});
    shou->setActive(true);
    sAction = sequence();
    sAction.append(tweenLocalMove(*shou, {b.x, b.y, 0}, kSlideSeconds));
    if (auto* img = shou->getComponent<Image>()) {
      Color opaque = img->color();
      opaque.a = 1;
      img->setColor(opaque);
      Color clear = opaque;
      clear.a = 0;
      sAction.append(tweenColor(
          *img, [img] { return img->color(); }, [img](Color c) { img->setColor(c); }, clear,
          kFadeSeconds));
    }
    sAction.setLoops(-1, LoopType::Restart).setTarget(*shou);
  }
  view().setActive(true);
  ShareEvent::MaskPanelset(true);
  spdlog::info("[huaciYd]: guiding the first word {} from {} to {}", aim.word, letters[0],
               letters[1]);
}

void huaciYd::update() {
  if (closed_ || !syd) return;
  for (const Weak<KeyParent>& k : keys_) {
    KeyParent* key = k.get();
    if (!key || !isLifted(key->view()) || !key->view().activeSelf()) {
      spdlog::warn("[huaciYd]: a guided key went while the guide was open; it closes");
      guan();
      return;
    }
  }
}

void huaciYd::guan() {
  if (closed_) return;
  closed_ = true;
  syd = false;
  for (const Weak<KeyParent>& k : keys_) {
    if (KeyParent* key = k.get()) key->huacflag = false;
  }
  sAction.kill();
  // The keys back under the key panel, the cells under the word panel, in their old places.
  giveBackAll();
  statePrefs().setInt(kPlayGuideKey, 1);
  view().setActive(false);
  ShareEvent::MaskPanelset(false);
}

void huaciYd::tyback() {
  tanchuang::tyback();
  guan();
}

void huaciYd::callback() { ShareEvent::MaskPanelset(false); }

void huaciYd::onDestroy() {
  // Closed some other way (the whole stack of panels went with the mask, the screen went): the
  // lifted views went back as the panel was hidden; the keys follow the mask again. The guide is
  // due again, since the player has not swiped with it.
  if (!closed_) {
    syd = false;
    for (const Weak<KeyParent>& k : keys_) {
      if (KeyParent* key = k.get()) key->huacflag = false;
    }
  }
  closed_ = true;
  sAction.kill();
}

void huaciYd::registerType(ComponentRegistry& registry) {
  registry.add<huaciYd>("huaciYd")
      .field("xian", &huaciYd::xian)
      .field("t", &huaciYd::t)
      .field("shou", &huaciYd::shou);
}

}  // namespace lantern
