/*
 * Checks that firing a ShareEvent announcement runs the listeners of its own static EventList, in
 * the order they subscribed, and that unsubscribing or resetting silences them. Events without
 * arguments run through one shared table; those with a flag, and changeEvent, are handled by hand.
 */
#include "state/share_event.h"

#include <functional>
#include <string>

#include "state_test_support.h"

namespace lantern {
namespace {

using testing::StateTest;
using ShareEventTest = StateTest;

// Pairs a static list with the function that should fire it, so a function wired to the wrong list
// shows up as a wrong or missing name.
struct PlainEvent {
  const char* name;
  EventList<>* list;
  std::function<void()> fire;
};

// The table holds pointers to the static lists, so separate calls return rows that refer to the
// same listeners.
std::vector<PlainEvent> plainEvents() {
  return {
      {"OnBannerLoaded", &ShareEvent::OnBannerLoaded, ShareEvent::BannerLoaded},
      {"AdbtnEvent", &ShareEvent::AdbtnEvent, ShareEvent::adevent},
      {"RewardVideoDismissEvent", &ShareEvent::RewardVideoDismissEvent,
       ShareEvent::RewardVideoDismiss},
      {"RewardVideoEvent", &ShareEvent::RewardVideoEvent, ShareEvent::RewardVideo},
      {"RewardVideoOnSccessEvent", &ShareEvent::RewardVideoOnSccessEvent,
       ShareEvent::RewardVideoOnSccess},
      {"OnOpenAdLoaded", &ShareEvent::OnOpenAdLoaded, ShareEvent::OpenAdLoaded},
      {"OnOpenAdShow", &ShareEvent::OnOpenAdShow, ShareEvent::OpenAdShow},
      {"OnOpenAdClose", &ShareEvent::OnOpenAdClose, ShareEvent::OpenAdClose},
      {"OnBannerCheck", &ShareEvent::OnBannerCheck, ShareEvent::BannerCheck},
      {"bonusCollectEvent", &ShareEvent::bonusCollectEvent, ShareEvent::BonusCollected},
  };
}

TEST_F(ShareEventTest, EachAnnouncementReachesItsOwnListenersOnlyInSubscriptionOrder) {
  auto events = plainEvents();
  std::vector<std::string> heard;
  for (const PlainEvent& e : events) {
    std::string name = e.name;
    // The name is copied into each listener, while heard is held by reference and dies with the
    // test body. Nothing may fire these lists between that point and the reset in TearDown.
    e.list->subscribe([&heard, name] { heard.push_back(name + " 1"); });
    e.list->subscribe([&heard, name] { heard.push_back(name + " 2"); });
  }
  for (const PlainEvent& e : events) {
    // Clearing before each announcement means a listener of another event would add an extra entry
    // and fail the comparison.
    heard.clear();
    e.fire();
    EXPECT_EQ(heard,
              (std::vector<std::string>{std::string(e.name) + " 1", std::string(e.name) + " 2"}));
  }
}

TEST_F(ShareEventTest, AnnouncingWithNobodyListeningDoesNothing) {
  for (const PlainEvent& e : plainEvents()) {
    EXPECT_TRUE(e.list->empty()) << e.name;
    e.fire();
  }
  ShareEvent::scjbSetposition(true);
  ShareEvent::changeEvent.fire();
}

TEST_F(ShareEventTest, TheCoinCounterEventCarriesItsFlag) {
  std::vector<bool> flags;
  ShareEvent::scjbChangeEvent.subscribe([&](bool f) { flags.push_back(f); });
  ShareEvent::scjbSetposition(false);
  ShareEvent::scjbSetposition(true);
  EXPECT_EQ(flags, (std::vector<bool>{false, true}));
}

TEST_F(ShareEventTest, AListenerThatLeftHearsNothingMore) {
  int calls = 0;
  SubscriptionId id = ShareEvent::RewardVideoEvent.subscribe([&] { ++calls; });
  ShareEvent::RewardVideo();
  ShareEvent::RewardVideoEvent.unsubscribe(id);
  ShareEvent::RewardVideo();
  EXPECT_EQ(calls, 1);
}

TEST_F(ShareEventTest, ResetDropsEveryListener) {
  for (const PlainEvent& e : plainEvents()) e.list->subscribe([] { FAIL() << "still subscribed"; });
  ShareEvent::changeEvent.subscribe([] { FAIL(); });
  ShareEvent::MaskPanelEvent.subscribe([](bool) { FAIL(); });
  ShareEvent::scjbChangeEvent.subscribe([](bool) { FAIL(); });
  ShareEvent::reset();
  // This second table reaches the lists subscribed to above, so a listener that outlived the reset
  // would run and fail the test.
  for (const PlainEvent& e : plainEvents()) e.fire();
  ShareEvent::changeEvent.fire();
  ShareEvent::MaskPanelEvent.fire(true);
  ShareEvent::scjbSetposition(true);
}

}  // namespace
}  // namespace lantern
