/*
 * Takes earned achievements off the queue in Achievements and shows them one by one. Each frame,
 * update either leaves the current strip alone or removes it, then builds the next one from the
 * oldest waiting id if nothing blocks it. The strip is held weakly, since the screen it sits on
 * may destroy it first.
 */
#include "stats/achievement_notice.h"

#include <spdlog/spdlog.h>

#include "platform/anim/view_tweens.h"
#include "platform/core/engine.h"
#include "platform/core/view.h"
#include "platform/gfx/graphic.h"
#include "platform/gfx/graphics_assets.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/text.h"
#include "platform/platform.h"
#include "platform/ui/screens.h"
#include "platform/ui/templates.h"
#include "shell/tanchuang.h"
#include "stats/achievements.h"

namespace lantern {

bool achievementNotice::blocked() {
  // The first-time guides are panels of these names.
  for (const char* guide : {"huaciYd", "hintyd", "buyKeyYd"}) {
    if (tanchuang::getfotName(guide)) return true;
  }
  // The ad check is an optional hook; while none is set, only the guides block.
  return tanchuang::isADcovering && tanchuang::isADcovering();
}

void achievementNotice::update() {
  const double now = engine().time();
  if (View* strip = strip_.get()) {
    // A guide or an ad ends the strip before its time is up.
    if (now - shownAt_ < kShowSeconds && !blocked()) return;
    strip->destroy();
    strip_.reset();
  }
  auto& pending = Achievements::pendingNotices();
  if (pending.empty() || blocked()) return;
  ScreenManager* screens = platform().screens;
  if (!screens || !screens->currentRoot()) return;
  // Copied before the erase, which destroys the string front() refers to. The id leaves the queue
  // before show runs, so one that cannot be built is dropped, not retried every frame.
  const std::string id = pending.front();
  pending.erase(pending.begin());
  show(id);
}

void achievementNotice::show(const std::string& id) {
  const Achievement* a = Achievements::find(id);
  TemplateLibrary* templates = platform().templates;
  View* root = platform().screens->currentRoot();
  if (!a || !templates || !root) return;
  std::string error;
  View* strip = templates->instantiate(kItem, *root, &error);
  if (!strip) {
    spdlog::error("[achievementNotice]: cannot build \"{}\": {}", kItem, error);
    return;
  }
  strip->setAsLastSibling();
  if (View* badge = strip->find("badge")) {
    if (auto* image = badge->getComponent<Image>()) image->setSprite(graphicsAssets().sprites().sprite(Achievements::badge(id)));
  }
  if (View* name = strip->find("name")) {
    if (auto* t = name->getComponent<Text>()) t->setText(Achievements::nameOf(*a));
  }
  strip->rect().setLocalScale({0, 0, 1});
  tweenScale(*strip, 1.0f, 0.3).setEase(Ease::OutBack);
  strip_.reset(strip);
  shownAt_ = engine().time();
}

}  // namespace lantern
