#include "play/xs_text_p.h"

#include <spdlog/spdlog.h>

#include "aids/bonus_reward_manager.h"
#include "platform/anim/view_tweens.h"
#include "platform/core/view.h"
#include "platform/gfx/gfx_tweens.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/text.h"
#include "platform/platform.h"
#include "platform/ui/templates.h"
#include "play/game_ctro_p.h"
#include "play/key_parent.h"
#include "shell/play_sound.h"
#include "state/letters.h"
#include "state/share_class.h"

namespace lantern {

void xsTextP::awake() {
  if (!rect) rect = &view();
}

View* xsTextP::makeFromTemplate(const std::string& item, View& parent, const char* what) {
  if (TemplateLibrary* templates = platform().templates) {
    std::string error;
    if (View* made = templates->instantiate(item, parent, &error)) return made;
  }
  // A missing template still leaves a working preview: a plain picture the letter is drawn on.
  static bool logged = false;
  if (!logged) {
    logged = true;
    spdlog::warn("[xsTextP]: {} template \"{}\" unavailable, using a plain picture", what, item);
  }
  View& made = parent.createChild(what);
  made.addComponent<Image>().setRaycastTarget(false);
  return &made;
}

View* xsTextP::get() {
  View* box = rect ? rect : &view();
  View* tile = nullptr;
  if (!beiy.empty()) {
    tile = beiy.back();
    beiy.pop_back();
    tile->setParent(box, false);
  } else {
    tile = makeFromTemplate(tileItem, *box, "tile");
  }
  tile->rect().setLocalScale(Vec3{1, 1, 1});
  tile->rect().setLocalRotationZ(0);
  tile->setActive(true);
  return tile;
}

View& xsTextP::letterView(View& tile) {
  View* letter = tile.find("letter");
  return letter ? *letter : tile;
}

void xsTextP::showLetter(View& tile, const std::string& letter) {
  if (Text* text = letterView(tile).getComponent<Text>()) text->setText(letter);
}

void xsTextP::gengxingtext() {
  std::string word;
  for (const KeyParent* key : KeyParent::keys) word += key->tvalue();
  Texttest(std::move(word));
}

void xsTextP::Texttest(std::string word) {
  View* box = rect ? rect : &view();
  if (shake_.isActive()) {
    // A new swipe began while a rejected word still shook: the box is the new word's now. Left
    // running, the shake would lay the new tiles out off centre and then hide them mid-swipe.
    shake_.kill();
    box->rect().setLocalPosition(Vec3{0, 0, 0});
  }
  box->setActive(true);
  for (View* tile : now) {
    tile->setActive(false);
    beiy.push_back(tile);
  }
  now.clear();
  const Vec2 origin = box->rect().localPosition().xy();
  const std::vector<std::string> letters = splitLetters(word);
  const int length = static_cast<int>(letters.size());
  for (int i = 0; i < length; ++i) {
    View* tile = get();
    showLetter(*tile, letters[static_cast<std::size_t>(i)]);
    tile->rect().setLocalPosition(
        Vec3{origin.x + kTileStep * i - kTileStep / 2 * (length - 1), origin.y, 0});
    now.push_back(tile);
  }
  box->rect().setSize(Vec2{kTileStep * length + kBoxMargin, kBoxHeight});
  str = std::move(word);
}

void xsTextP::moveRedy() {
  for (View* tile : now) tile->setParent(&view(), true);
}

Routine xsTextP::flyTile(View* tile, int index, Vec3 target, float scaleTo) {
  if (index == 0) {
    co_await nextFrame();
  } else {
    co_await seconds(index * 0.05);
  }
  tweenMove(*tile, target, 0.3);
  tweenScale(*tile, scaleTo, 0.3);
  co_await seconds(0.3);
  tile->setActive(false);
  beiy.push_back(tile);
}

void xsTextP::zhenque(const std::vector<Vec3>& worldPositions, float vSize) {
  moveRedy();
  const float scaleTo = vSize / 100 * 0.8f;
  for (std::size_t i = 0; i < now.size(); ++i) {
    if (i < worldPositions.size()) {
      startRoutine(flyTile(now[i], static_cast<int>(i), worldPositions[i], scaleTo));
    } else {
      // More letters than cells: nowhere to fly, so the tile is simply spare again.
      now[i]->setActive(false);
      beiy.push_back(now[i]);
    }
  }
  now.clear();
}

void xsTextP::Eword() {
  // The lifetime count grows in normal levels only.
  if (dynamic_cast<gameCtroP*>(GameScene::single.get())) BonusRewardManager::AddFoundBonus();
  moveRedy();
  if (!Ewposition) {
    spdlog::warn("[xsTextP.Eword]: no bonus button to fly to");
    for (View* tile : now) {
      tile->setActive(false);
      beiy.push_back(tile);
    }
    now.clear();
    return;
  }
  const Vec3 target = Ewposition->rect().worldPosition();
  for (std::size_t i = 0; i < now.size(); ++i) {
    now[i]->setParent(Ewposition, true);
    startRoutine(flyTile(now[i], static_cast<int>(i), target, 0.5f));
  }
  for (int n = 0; n < 3; ++n) burstStar(n);
  now.clear();
}

void xsTextP::burstStar(int n) {
  View* star = nullptr;
  for (View* s : stars_) {
    if (!s->activeSelf()) {
      star = s;
      break;
    }
  }
  if (!star) {
    star = makeFromTemplate(xingpfab, *Ewposition, "star");
    stars_.push_back(star);
  }
  star->setParent(Ewposition, false);
  star->setAsLastSibling();
  star->rect().setLocalPosition(Vec3{-1.5f, 6, 0});
  star->rect().setLocalScale(Vec3{1, 1, 1});
  Image* image = star->getComponent<Image>();
  if (image) {
    if (xingspr) image->setSprite(xingspr);
    image->setColor(Color::white());
  }
  star->setActive(true);
  const double delay = n * 0.2 + 0.3;
  // The fade goes first: tweens move in creation order, so in their last frame the fade writes
  // its end and only then does the scale's completion put the star back to white.
  if (image) tweenFade(*image, 0.2f, 0.6).setDelay(delay);
  tweenScale(*star, 2.0f, 0.6).setDelay(delay).onComplete([star, image] {
    star->rect().setLocalScale(Vec3{1, 1, 1});
    if (image) image->setColor(Color::white());
    star->setActive(false);
  });
}

void xsTextP::cuowu() {
  PlaySound::Psound.playsound(7);
  // The word has been judged: unset it now, not after the shake, or a return from the background
  // during the shake would judge (and count) the same rejected word again. The tiles keep
  // showing it while the box shakes.
  str.reset();
  ShareClass::PlayCombo = 0;
  ShareClass::isComboing = false;
  View* box = rect ? rect : &view();
  shake_.kill();
  shake_ = sequence();
  shake_.append(tweenLocalMoveX(*box, -10, 0.1))
      .append(tweenLocalMoveX(*box, 10, 0.1))
      .setLoops(2, LoopType::Yoyo)
      .setTarget(*box)
      .onComplete([this, box] {
        box->rect().setLocalPosition(Vec3{0, 0, 0});
        box->setActive(false);
        str.reset();
      });
}

}  // namespace lantern
