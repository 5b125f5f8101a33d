/*
 * Registers the component types of a level's completion by passing the registry to each type's own
 * registerType in turn.
 */
#include "aids/completion_components.h"

#include "aids/encourage.h"
#include "aids/finish_parent.h"
#include "aids/finishtishi.h"
#include "aids/theme_finishpanl.h"

namespace lantern {

void registerCompletionComponents(ComponentRegistry& registry) {
  finishparent::registerType(registry);
  theme_finishpanl::registerType(registry);
  Encourage::registerType(registry);
  finishtishi::registerType(registry);
}

}  // namespace lantern
