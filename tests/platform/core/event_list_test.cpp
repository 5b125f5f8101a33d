#include "platform/core/event_list.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

namespace lantern {
namespace {

TEST(EventList, FiresInSubscriptionOrderAndNothingWhenEmpty) {
  EventList<int> list;
  list.fire(1);  // no subscriber: nothing happens
  std::string log;
  list.subscribe([&](int v) { log += fmt::format("a{}", v); });
  list.subscribe([&](int v) { log += fmt::format("b{}", v); });
  list.fire(7);
  EXPECT_EQ(log, "a7b7");
}

TEST(EventList, SubscribingInsideACallbackTakesEffectFromTheNextFire) {
  EventList<> list;
  int late = 0;
  list.subscribe([&] { list.subscribe([&] { ++late; }); });
  list.fire();
  EXPECT_EQ(late, 0);
  list.fire();  // the first late subscriber runs; a second one is added
  EXPECT_EQ(late, 1);
  EXPECT_EQ(list.size(), 3u);
}

TEST(EventList, UnsubscribingInsideACallbackStopsLaterCallsAtOnce) {
  EventList<> list;
  std::string log;
  SubscriptionId second = 0;
  SubscriptionId first = list.subscribe([&] {
    log += "1";
    list.unsubscribe(first);   // itself
    list.unsubscribe(second);  // a later one in the same fire
  });
  second = list.subscribe([&] { log += "2"; });
  list.subscribe([&] { log += "3"; });
  list.fire();
  list.fire();
  EXPECT_EQ(log, "133");
  EXPECT_EQ(list.size(), 1u);
  list.unsubscribe(12345);  // unknown id: harmless
  EXPECT_EQ(list.size(), 1u);
}

}  // namespace
}  // namespace lantern
