/*
 * Sizes a panel to a whole number of background strips. fitFor is pure arithmetic from a height to
 * strip counts and a final height, and sc applies the result: it makes the background once,
 * replaces the strips, then resizes panel and background. Both kinds of view come from build,
 * which gets its templates by name through PreLoading. Views are held weakly, so one destroyed
 * elsewhere reads as null here.
 */
#include "shell/mianbsz.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <limits>

#include "platform/core/view.h"
#include "platform/platform.h"
#include "platform/ui/component_registry.h"
#include "platform/ui/templates.h"
#include "shell/pre_loading.h"

namespace lantern {

mianbsz::Fit mianbsz::fitFor(float height) {
  Fit fit;
  // A height no panel can have (not a number, beyond an int) fits as the smallest card.
  if (!std::isfinite(height) || height > static_cast<float>(std::numeric_limits<int>::max() / 2)) return fit;
  const int h = static_cast<int>(height);
  if (h <= 784) return fit;
  const int e = h - static_cast<int>(kBaseHeight);
  fit.big = e / 200;
  const int r = e % 200;
  // A rest above 35 earns one more small strip. Height 1000 gives e = 250, so one big strip and r
  // = 50; 50 / 70 is 0, but 50 > 35 adds one, and the height becomes 750 + 200 + 70 = 1020.
  fit.small = r / 70 + (r % 70 > 35 ? 1 : 0);
  fit.height = kBaseHeight + kBigStrip * static_cast<float>(fit.big) + kSmallStrip * static_cast<float>(fit.small);
  return fit;
}

namespace {

View* build(const std::string& name, View& parent) {
  PreLoading* preloader = PreLoading::instance();
  TemplateLibrary* templates = platform().templates;
  PreLoading::TemplatePtr tmpl = preloader ? preloader->gettranForname(name) : nullptr;
  if (!tmpl || !templates) {
    spdlog::error("[mianbsz]: no template \"{}\" for the panel background", name);
    return nullptr;
  }
  std::string error;
  View* v = templates->instantiate(*tmpl, parent, &error);
  if (!v) spdlog::error("[mianbsz]: \"{}\": {}", name, error);
  return v;
}

}  // namespace

bool mianbsz::sc() {
  View& self = view();
  if (!ban.get()) {
    View* made = build(mianb, self);
    if (!made) return false;
    made->setSiblingIndex(0);
    made->rect().setLocalPosition({0, 0, 0});
    made->rect().setAnchoredPosition({0, 0});
    made->rect().setLocalScale({1, 1, 1});
    ban.reset(made);
  }
  View* background = ban.get();
  // Strips of the previous fit go first, since the background is reused and would otherwise keep
  // them under the new ones.
  for (Weak<View>& strip : garr) {
    if (View* v = strip.get()) v->destroy();
  }
  garr.clear();

  const Fit fit = fitFor(self.rect().rectSize().y);
  bool complete = true;
  float y = kFirstStrip;
  // y is shared by both calls, so small strips continue where the big ones ended: with one of each
  // they sit at -430 and -630. A failed build ends only its own call, and the other size is still
  // stacked.
  auto stack = [&](const std::string& name, int count, float step) {
    for (int i = 0; i < count; ++i, y -= step) {
      View* strip = build(name, *background);
      if (!strip) {
        complete = false;
        return;
      }
      strip->rect().setAnchoredPosition({strip->rect().anchoredPosition().x, y});
      garr.emplace_back(strip);
    }
  };
  stack(bigtran, fit.big, kBigStrip);
  stack(smalltran, fit.small, kSmallStrip);
  self.rect().setSize({self.rect().rectSize().x, fit.height});
  background->rect().setSize({background->rect().rectSize().x, fit.height});
  return complete;
}

void mianbsz::registerType(ComponentRegistry& registry) {
  registry.add<mianbsz>("mianbsz")
      .field("bigtran", &mianbsz::bigtran)
      .field("smalltran", &mianbsz::smalltran)
      .field("mianb", &mianbsz::mianb);
}

}  // namespace lantern
