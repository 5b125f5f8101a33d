#include "app/game_components.h"

#include "aids/aids_components.h"
#include "analytics/record_activetime.h"
#include "bible/bible_panels.h"
#include "daily/daily_components.h"
#include "stats/stats_components.h"
#include "dictionary/dictionary_panels.h"
#include "platform/ui/component_registry.h"
#include "play/key_parent.h"
#include "play/play_components.h"
#include "rewards/adbtn.h"
#include "rewards/rewards_components.h"
#include "shell/home/home_components.h"
#include "shell/shell_components.h"

namespace lantern {

void registerGameComponents(ComponentRegistry& registry) {
  registerBuiltinComponents(registry);
  registerShellComponents(registry);
  registerRewardsComponents(registry);
  registerAnalyticsComponents(registry);
  registerAidsComponents(registry);
  registerDictionaryComponents(registry);
  registerBibleComponents(registry);
  registerPlayComponents(registry);
  registerHomeComponents(registry);
  registerDailyComponents(registry);
  registerStatsComponents(registry);
  // The free-coin button ignores taps while a swipe is under way.
  Adbtn::swipeInProgress = [] { return !KeyParent::keys.empty(); };
}

}  // namespace lantern
