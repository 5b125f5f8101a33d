#include "play/kthemes.h"

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/particle_effect.h"
#include "play/access_look.h"
#include "play/game_scene.h"
#include "play/gui_bezier_path.h"
#include "play/xs_text_p.h"
#include "shell/my_sprite.h"

namespace lantern {

Weak<GUIBezierPath> Kthemes::guixian;

namespace {
const auto kResetGuixian = Engine::onReset([] { Kthemes::guixian.reset(); });
}  // namespace

void Kthemes::awake() {
  if (!box2d) box2d = this;
}

void Kthemes::onEnable() {
  const bool crowded = keySize == 7;
  const float s = crowded ? kScaleCrowded : kScaleNormal;
  const float area = crowded ? kTouchCrowded : kTouchNormal;
  view().rect().setLocalScale(Vec3{s, s, 1});
  if (box2d) box2d->view().rect().setSize(Vec2{area, area});
}

void Kthemes::tvalue(std::string value) {
  v = std::move(value);
  if (btn) btn->setSprite(MySprite::GetScenSprite(v));
  access::styleKey(*this, false);
  tz = true;
  tiaoz();
}

void Kthemes::keySetForbuy(bool flag) {
  // A spent key's face turns grey as well as its tint: the tint alone on a golden face looked
  // live.
  spent = flag;
  if (!access::highContrast()) {
    access::styleKey(*this, false);
    if (btn) btn->setColor(flag ? kPressedTint : Color::white());
    return;
  }
  // High contrast keeps the letter black; a key the tool cannot take any more turns grey.
  access::styleKey(*this, false);
  if (View* face = view().find("face")) {
    if (Image* image = face->getComponent<Image>(); image && flag) image->setColor(kPressedTint);
  }
}

void Kthemes::gaibianzt(int type) {
  GUIBezierPath* path = guixian.get();
  if (type == 1) {
    if (path) {
      // In the path's own space: a key lifted above a guide's dim layer is not under it.
      Vec2 at = view().rect().localPosition().xy();
      View* space = path->targetRect;
      if (space && view().parent() != space)
        at = space->rect().worldToLocal(view().rect().worldPosition().xy());
      path->addAnchorPoint(Vec3{at, -10});
    }
    view().rect().setLocalScale(Vec3{1.05f, 1.05f, 1});
    access::styleKey(*this, true);
  } else {
    if (path) path->removeAnchorPoint();
    access::styleKey(*this, false);
    view().rect().setLocalScale(Vec3{1, 1, 1});
  }
  refreshPreview();
}

void Kthemes::refreshPreview() {
  GameScene* scene = GameScene::single.get();
  if (scene && scene->xText) scene->xText->gengxingtext();
}

void Kthemes::clear() {
  // Released in swipe order while the selection is still whole, so the preview (and the word the
  // judge reads from it) stays complete; copied because a release may reach back into the list.
  const std::vector<KeyParent*> selected = keys;
  for (KeyParent* key : selected) key->gaibianzt(0);
  keys.clear();
}

void Kthemes::lizibof() {
  for (ParticleEffect* effect : lizi) {
    if (effect) effect->play();
  }
}

}  // namespace lantern
