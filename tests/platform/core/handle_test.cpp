/*
 * Checks that a Weak handle reads as null once its target is destroyed or has expired its handles,
 * and that a copied target's handles do not depend on the original.
 */
#include "platform/core/handle.h"

#include <gtest/gtest.h>

#include <memory>

namespace lantern {
namespace {

struct Panel : Trackable {
  int value = 4;
  void close() { expireHandles(); }
};

TEST(Weak, ReadsEmptyOnceTheTargetIsGoneOrExpired) {
  auto panel = std::make_unique<Panel>();
  Weak<Panel> single(panel.get());
  ASSERT_TRUE(single);
  EXPECT_EQ(single->value, 4);
  EXPECT_TRUE(single == panel.get());
  panel.reset();
  EXPECT_FALSE(single);
  EXPECT_TRUE(single.get() == nullptr);

  // Deferred destruction: handles expire before the object is freed.
  Panel later;
  Weak<Panel> early(&later);
  later.close();
  EXPECT_FALSE(early);
  // Expiry is lasting: a handle made after close() is empty from the start, although the object
  // itself still exists.
  Weak<Panel> afterwards(&later);
  EXPECT_FALSE(afterwards);
}

TEST(Weak, CopiedTargetHasItsOwnLife) {
  auto original = std::make_unique<Panel>();
  Panel copy = *original;
  Weak<Panel> toCopy(&copy);
  original.reset();
  EXPECT_TRUE(toCopy);
  Weak<Panel> empty(nullptr);
  EXPECT_FALSE(empty);
  empty.reset(&copy);
  EXPECT_TRUE(empty);
}

}  // namespace
}  // namespace lantern
