#include "shell/help_parent.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/anim/view_tweens.h"
#include "platform/core/view.h"
#include "platform/gfx/font.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/line_drawer.h"
#include "platform/platform.h"
#include "platform/ui/button.h"
#include "platform/ui/component_registry.h"
#include "platform/ui/input.h"
#include "shell/language_service.h"
#include "shell/my_sprite.h"
#include "shell/play_sound.h"
#include "state/share_event.h"

namespace lantern {

View* helpParent::Helpbtn() { return CreatPrefabsForName(kTemplateName, 0, true); }

void helpParent::awake() {
  Weak<helpParent> self(this);
  for (std::size_t i = 0; i < btn.size() && i < 2; ++i) {
    if (!btn[i]) continue;
    const int n = i == 0 ? 1 : -1;
    btn[i]->onClick.subscribe([self, n] {
      if (auto* p = self.get()) p->Buttonadd(n);
    });
  }
  if (skipButton) {
    skipButton->onClick.subscribe([self] {
      if (auto* p = self.get()) p->skip();
    });
  }
}

void helpParent::onEnable() {
  tanchuang::onEnable();
  dragReady_ = false;
  // A press before the delay is over leaves pressed_ false, so its release turns no page either.
  invoke("dragReady", kDragDelay, [this] { dragReady_ = true; });
  // Page 0 as it opens: no previous arrow, its dot lit.
  if (btn.size() > 1 && btn[1]) btn[1]->view().setActive(false);
  for (std::size_t i = 0; i < dian.size(); ++i) {
    if (auto* img = dian[i] ? dian[i]->getComponent<Image>() : nullptr; img && im.size() > 1) {
      img->setSprite(im[i == 0 ? 1 : 0]);
    }
  }
}

void helpParent::update() {
  InputSystem* input = platform().input;
  if (!input || !rect || closing()) return;
  // A press that an arrow's click already answered in this frame (a quick click: down, up and
  // click all in one frame) is no swipe: it must not stop the page the arrow set moving.
  if (input->pointerDownThisFrame() && dragReady_ && !f) {
    pressed_ = true;
    move_.kill();
    sposx = input->pointerPosition().x;
    pressStripX_ = rect->rect().anchoredPosition().x;
  }
  if (pressed_ && input->isHeld() && !f) {
    // The strip follows the finger, a little stiffly past either end.
    float x = pressStripX_ + (input->pointerPosition().x - sposx);
    x = std::clamp(x, -2 * kPageWidth - 120, 120.0f);
    rect->rect().setAnchoredPosition({x, rect->rect().anchoredPosition().y});
  }
  if (input->pointerUpThisFrame()) {
    if (pressed_ && !f) {
      jposx = input->pointerPosition().x;
      if (jposx - sposx > 10) {
        indexchange(-1);
      } else if (sposx - jposx > 10) {
        indexchange(1);
      } else {
        indexchange(0);
      }
    }
    pressed_ = false;
    // The arrow's touch is over, however short it was: the next press may be a swipe.
    f = false;
  }
  if (Bezierxian) Bezierxian->setActive(rect->rect().anchoredPosition().x > kPathShownAbove);
}

void helpParent::indexchange(int n) {
  int page = type + n;
  if (page < 0 || page > 2) {
    page = std::clamp(page, 0, 2);
    // With n at 0 the dots stay as they are and the strip slides back: page 2 and a step of 1 give
    // 3, held to 2.
    n = 0;
  }
  type = page;
  if (n != 0 && im.size() > 1) {
    for (View* d : dian) {
      if (auto* img = d ? d->getComponent<Image>() : nullptr) img->setSprite(im[0]);
    }
  }
  const float target = -kPageWidth * static_cast<float>(type);
  if (type == 0 && btn.size() > 1 && btn[1]) btn[1]->view().setActive(false);
  if (type == 1 && Bezierxian) Bezierxian->setActive(false);
  if (type == 2 && !btn.empty() && btn[0]) btn[0]->view().setActive(false);
  const float from = rect->rect().anchoredPosition().x;
  // The time follows the distance left: released at -200 on the way to -800, the strip has 600
  // units to go and takes 0.3 * 600 / 800 = 0.225 s.
  const double seconds = kPageSeconds * std::fabs(target - from) / kPageWidth;
  move_.kill();
  // The strip already lies on its page, so there is nothing to slide, but the arrows and the dot
  // still need setting.
  if (seconds <= 0) {
    arrived();
    return;
  }
  move_ = tweenAnchorPosX(*rect, target, seconds).onComplete([this] { arrived(); });
}

void helpParent::arrived() {
  if (!btn.empty() && btn[0]) btn[0]->view().setActive(type < 2);
  if (btn.size() > 1 && btn[1]) btn[1]->view().setActive(type > 0);
  if (static_cast<std::size_t>(type) < dian.size() && im.size() > 1) {
    if (auto* img = dian[static_cast<std::size_t>(type)]
                        ? dian[static_cast<std::size_t>(type)]->getComponent<Image>()
                        : nullptr) {
      img->setSprite(im[1]);
    }
  }
  if (type == 0 && Bezierxian) Bezierxian->setActive(true);
}

void helpParent::Buttonadd(int n) {
  indexchange(n);
  f = true;
  PlaySound::Psound.playsound(0);
}

void helpParent::skip() {
  PlaySound::Psound.playsound(0);
  backAction(view(), 0);
}

void helpParent::tyback() {
  tanchuang::tyback();
  skip();
}

void helpParent::callback() { ShareEvent::MaskPanelset(false); }

// ---- the demonstration --------------------------------------------------------------------------

void theme_help::start() {
  // "HelpWord": the four letters the hand spells, letters and not bytes ("ÜBER" is four).
  std::u32string word = decodeUtf8(LanguageService::Instance().GetStringByKey("HelpWord", "HOPE"));
  if (word.size() < 4) word = U"HOPE";
  MySprite::initScenSprite("key");
  for (std::size_t i = 0; i < 4; ++i) {
    const Sprite* picture = MySprite::GetScenSprite(encodeUtf8(word.substr(i, 1)));
    if (!picture) continue;
    // A key is a disc with its letter on it; a cell shows its letter only once it fills.
    if (i < key.size() && key[i]) {
      View* onKey = key[i]->find("letter");
      if (auto* img = (onKey ? onKey : key[i])->getComponent<Image>()) img->setSprite(picture);
    }
    if (i < value2.size() && value2[i]) {
      if (auto* img = value2[i]->getComponent<Image>()) img->setSprite(picture);
    }
  }
  emptyCell_ = nullptr;
  for (View* cell : value) {
    if (auto* img = cell ? cell->getComponent<Image>() : nullptr; img && !emptyCell_) {
      emptyCell_ = img->sprite();
    }
  }
  resetDemo();
  startRoutine(demonstrate());
}

void theme_help::resetDemo() {
  for (View* v : value2) {
    if (v) v->setActive(false);
  }
  for (View* cell : value) {
    if (auto* img = cell ? cell->getComponent<Image>() : nullptr; img && emptyCell_) {
      img->setSprite(emptyCell_);
    }
  }
  if (vp) vp->setActive(false);
  if (xian) {
    if (auto* line = xian->getComponent<LineDrawer>()) line->clearPoints();
  }
  if (shou) {
    shou->setActive(false);
    shou->rect().setAnchoredPosition({-350, 0});
  }
}

void theme_help::letter(int i) {
  // The preview box grows by a letter (50, 130, 210, 290 wide) and the cell of letter i fills.
  if (vp) {
    vp->setActive(true);
    vp->rect().setSizeDelta({50.0f + 80.0f * static_cast<float>(i), 100});
  }
  if (static_cast<std::size_t>(i) < value2.size() && value2[static_cast<std::size_t>(i)]) {
    value2[static_cast<std::size_t>(i)]->setActive(true);
  }
  // The cell fills as the board's cells do: a light cell under the letter.
  if (static_cast<std::size_t>(i) < value.size() && value[static_cast<std::size_t>(i)]) {
    if (auto* img = value[static_cast<std::size_t>(i)]->getComponent<Image>()) {
      img->setSprite(kFilledCell);
    }
  }
  if (xian && shou) {
    if (auto* line = xian->getComponent<LineDrawer>()) {
      const Vec2 p = shou->rect().anchoredPosition();
      line->addPoint(p);
      line->addPoint(p);  // the last point follows the hand
    }
  }
}

Routine theme_help::demonstrate() {
  // The hand's stops: the four keys of the little wheel, left, right, bottom, top.
  struct Leg {
    Vec2 to;
    double seconds;
  };
  // The hand visits the keys in index order, so key 0 has to stand at (-150, 0), key 1 at (150, 0)
  // and so on for the word to be spelled right.
  const Leg legs[] = {{{-150, 0}, 1.0}, {{150, 0}, 1.0}, {{0, 150}, 1.0}, {{0, -150}, 0.5}};
  co_await seconds(0.3);
  while (true) {
    if (!shou) co_return;
    shou->setActive(true);
    for (int i = 0; i < 4; ++i) {
      const Leg& leg = legs[i];
      // Set through a reference by the tween's handler; the wait below keeps this loop turn, and
      // so the variable, alive until then.
      bool there = false;
      Tween t = tweenAnchorPos(*shou, leg.to, leg.seconds)
                    .onUpdate([this] {
                      if (!xian || !shou) return;
                      // Before the first letter the path has no point, so there is none to move.
                      if (auto* line = xian->getComponent<LineDrawer>(); line && i_ > 0) {
                        line->setLastPoint(shou->rect().anchoredPosition());
                      }
                    })
                    .onComplete([&there] { there = true; });
      co_await until([&there] { return there; });
      i_ = i + 1;
      letter(i);
      // The full word stays longer. Moves of 3.5 s, these pauses of 5 s and the closing 2 s make a
      // round of about 10.5 s.
      co_await seconds(i == 3 ? 2.0 : 1.0);
    }
    for (View* v : value2) {
      if (v) v->setActive(false);
    }
    i_ = 0;
    resetDemo();
    co_await seconds(2.0);
  }
}

// helpParent has no registerType() of its own, so its fields are registered here along with the
// derived ones.
void theme_help::registerType(ComponentRegistry& registry) {
  registry.add<theme_help>("theme_help")
      .field("rect", &theme_help::rect)
      .field("dian", &theme_help::dian)
      .field("im", &theme_help::im)
      .field("btn", &theme_help::btn)
      .field("Bezierxian", &theme_help::Bezierxian)
      .field("skipButton", &theme_help::skipButton)
      .field("key", &theme_help::key)
      .field("value", &theme_help::value)
      .field("value2", &theme_help::value2)
      .field("vp", &theme_help::vp)
      .field("shou", &theme_help::shou)
      .field("xian", &theme_help::xian);
}

}  // namespace lantern
