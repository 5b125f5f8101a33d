/*
 * Ties the statistics into the app: registers the panel's component type, gives two button slots
 * the same opener, and hangs the achievement notice on a persistent child of the root.
 */
#include "stats/stats_components.h"

#include "platform/core/view.h"
#include "platform/ui/component_registry.h"
#include "shell/home/theme_start.h"
#include "shell/setting_p.h"
#include "stats/achievement_notice.h"
#include "stats/stats_panel.h"

namespace lantern {

void registerStatsComponents(ComponentRegistry& registry) { statsPanl::registerType(registry); }

void wireStats(View& root) {
  Theme_start::sideButtons["stats"] = [] { statsPanl::Open(); };
  SettingP::openStats = [] { statsPanl::Open(); };
  View& notices = root.createChild("AchievementNotices");
  notices.setPersistent(true);
  notices.addComponent<achievementNotice>();
}

}  // namespace lantern
