#include "platform/gfx/sprite.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "gfx_test_support.h"
#include "platform/store/log.h"

namespace lantern {
namespace {

using lantern::testing::fixtureResources;

TEST(SpriteLibrary, LoadsWholePicturesByResourcePathOnce) {
  SpriteLibrary lib(&fixtureResources());
  const Sprite* s = lib.sprite("quadrants");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->size(), (Vec2{64, 64}));
  EXPECT_EQ(s->name(), "quadrants");
  EXPECT_EQ(s->source().kind, SpriteSource::Kind::Png);
  EXPECT_EQ(lib.sprite("quadrants"), s);
  EXPECT_EQ(lib.sourceCount(), 1u);

  const Sprite* svg = lib.sprite("badge");
  ASSERT_NE(svg, nullptr);
  EXPECT_EQ(svg->source().kind, SpriteSource::Kind::Svg);
  EXPECT_EQ(svg->size(), (Vec2{40, 20}));
}

TEST(SpriteLibrary, AtlasKeepsTableOrderAndSkipsRectanglesOutsideThePicture) {
  SpriteLibrary lib(&fixtureResources());
  LogCapture log;
  const PictureCollection* c = lib.collection("quadrants_atlas");
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->size(), 4u);
  EXPECT_EQ(c->list()[0]->name(), "red");
  EXPECT_EQ(c->list()[3]->name(), "white");
  const Sprite* green = c->find("green");
  ASSERT_NE(green, nullptr);
  EXPECT_EQ(green->region().x, 32);
  EXPECT_EQ(green->size(), (Vec2{32, 32}));
  EXPECT_EQ(c->find("outside"), nullptr);
  EXPECT_TRUE(log.contains("outside"));
  // A picture of a collection is reachable as "collection/name".
  EXPECT_EQ(lib.sprite("quadrants_atlas/blue"), c->find("blue"));
}

TEST(SpriteLibrary, FolderCollectionIsOrderedByFileName) {
  SpriteLibrary lib(&fixtureResources());
  const PictureCollection* c = lib.collection("letters");
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->size(), 2u);
  EXPECT_EQ(c->list()[0]->name(), "A");
  EXPECT_EQ(c->list()[1]->name(), "B");
  EXPECT_EQ(lib.sprite("letters/B"), c->find("B"));
}

TEST(SpriteLibrary, MissingBrokenAndClimbingPathsGiveNullAndLogOnce) {
  SpriteLibrary lib(&fixtureResources());
  LogCapture log;
  EXPECT_EQ(lib.sprite("nope"), nullptr);
  EXPECT_EQ(lib.sprite("nope"), nullptr);
  EXPECT_EQ(lib.sprite("../fixtures/gfx/quadrants"), nullptr);
  EXPECT_EQ(lib.collection("broken_atlas"), nullptr);
  EXPECT_EQ(lib.collection("nothing_here"), nullptr);
  int nopeLines = 0;
  for (const std::string& l : log.lines()) nopeLines += l.find("nope") != std::string::npos;
  EXPECT_EQ(nopeLines, 1);
  EXPECT_TRUE(log.contains("refused"));
  EXPECT_TRUE(log.contains("broken_atlas"));
}

TEST(SpriteLibrary, AtlasNumbersOfTheWrongKindSkipTheirEntryAndOverflowTheTable) {
  SpriteLibrary lib(&fixtureResources());
  LogCapture log;
  // "x": "0", a width beyond any float and a null height: each skips its own entry only.
  const PictureCollection* c = lib.collection("wrong_numbers_atlas");
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->size(), 1u);
  EXPECT_EQ(c->list()[0]->name(), "green");
  EXPECT_TRUE(log.contains("wrong_numbers_atlas.json/sprites/0/x")) << "file and path";
  EXPECT_TRUE(log.contains("wrong_numbers_atlas.json/sprites/2/w"));
  EXPECT_TRUE(log.contains("wrong_numbers_atlas.json/sprites/3/h"));
  // A number too large to parse makes the whole table unreadable, named with its cause.
  EXPECT_EQ(lib.collection("overflow_atlas"), nullptr);
  EXPECT_TRUE(log.contains("overflow_atlas"));
  EXPECT_TRUE(log.contains("1e999"));
}

TEST(SpriteLibrary, ThreadsAskingAtOnceShareOnePicture) {
  SpriteLibrary lib(&fixtureResources());
  std::vector<const Sprite*> got(8, nullptr);
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back(
        [&, i] { got[i] = (i % 2) ? lib.sprite("quadrants") : lib.sprite("quadrants_atlas/red"); });
  }
  for (auto& t : threads) t.join();
  for (int i = 0; i < 8; ++i) EXPECT_EQ(got[i], got[i % 2]) << i;
  EXPECT_NE(got[0], nullptr);
  EXPECT_NE(got[1], nullptr);
  EXPECT_EQ(lib.sourceCount(), 1u);  // the atlas and the whole picture share one file
}

TEST(SvgSizeBucket, HalfOctaveStepsCoverTheDrawnSize) {
  struct Case {
    float drawn;
    int bucket;
  } cases[] = {{0, 16},  {10, 16}, {16, 16}, {17, 23},   {22, 23},   {23, 32},
               {30, 32}, {33, 45}, {64, 64}, {100, 128}, {129, 181}, {5000, 4096}};
  for (const Case& c : cases) {
    EXPECT_EQ(svgSizeBucket(c.drawn), c.bucket) << c.drawn;
    EXPECT_GE(svgSizeBucket(c.drawn), std::min(4096, static_cast<int>(std::ceil(c.drawn))));
  }
}

}  // namespace
}  // namespace lantern
