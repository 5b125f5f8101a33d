#include "app/game_components.h"

#include "ads/ad.h"
#include "ads/house_cards.h"
#include "aids/aids_components.h"
#include "analytics/record_activetime.h"
#include "bible/bible_panels.h"
#include "bible/read_bible.h"
#include "daily/daily_components.h"
#include "stats/stats_components.h"
#include "dictionary/dictionary_panels.h"
#include "platform/ui/component_registry.h"
#include "play/key_parent.h"
#include "play/play_components.h"
#include "rewards/adbtn.h"
#include "rewards/daily.h"
#include "rewards/free_coins.h"
#include "rewards/rewards_components.h"
#include "rewards/scjinbi.h"
#include "shell/home/home_components.h"
#include "shell/home/theme_start.h"
#include "shell/setting_p.h"
#include "shell/theme_setting.h"
#include "shell/tuisong.h"
#include "daily/daily_puzzle.h"
#include "shell/shell_components.h"
#include "state/share_class.h"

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
  // The ad policy pays its videos' coins through the wallet and the counter, and opens the gift
  // panel.
  AD::coinGrant = [](int n) {
    scjinbi* counter = scjinbi::single.get();
    if (!counter) return false;
    counter->addcoin(n, ShareClass::coinTrans.get(), 0, false);
    return true;
  };
  AD::rewardPanelOpen = [] { jilijiangli::Open(); };
  AD::coinDeposit = [](int n) { scjinbi::deposit(n); };
  // The house cards quote the verses of the pages the player has read.
  HouseAdCards::verses = {&ReadBible::readPages, &ReadBible::quotedVerse};
}

void wireHomeScreen(View& root) {
  // The chapter browser from the home screen: its Bible button, and Play once every level is
  // finished.
  Theme_start::openBible = [] { return Bible::Open() != nullptr; };
  Theme_start::sideButtons["bible"] = [] { Bible::Open(); };
  Theme_start::sideButtons["settings"] = [] { theme_Setting::Open(); };
  // The day's sign-in gift, up in the corner opposite the statistics: shown with its dot while
  // the gift is due (once the panel has opened it is the day's).
  Theme_start::sideButtons["signin"] = [] { Daily::Open(); };
  Theme_start::sideButtonShown["signin"] = [] { return Daily::dailytype > 0; };
  Theme_start::sideButtonDots["signin"] = [] { return Daily::dailytype > 0; };
  wireDaily();
  wireStats(root);
}

void unwireHomeScreen() {
  Theme_start::openBible = nullptr;
  Theme_start::sideButtons.clear();
  Theme_start::sideButtonDots.clear();
  Theme_start::sideButtonShown.clear();
  SettingP::openStats = nullptr;
  DailyPuzzle::openCard = nullptr;
  tuisong::moreReminders = nullptr;
}

}  // namespace lantern
