/*
 * Registers the home screen's two component types, so templates can create them by name.
 */
#include "shell/home/home_components.h"

#include "shell/home/theme_hezi_anim.h"
#include "shell/home/theme_start.h"

namespace lantern {

void registerHomeComponents(ComponentRegistry& registry) {
  Theme_start::registerType(registry);
  Theme_heziAnim::registerType(registry);
}

}  // namespace lantern
