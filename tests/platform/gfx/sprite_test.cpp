#include "platform/gfx/sprite.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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

TEST(SvgDeclaredSize, ReadsPlainPixelSizesAndLeavesTheRestToTheRasteriser) {
  struct Case {
    const char* text;
    int w, h;  // 0: not read from the header
  } cases[] = {
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="160" height="90" viewBox="0 0 10 10">)",
       160, 90},
      {"<?xml version=\"1.0\"?>\n<!-- tile -->\n<!DOCTYPE svg>\n<svg width='40px' height=' 20 '>",
       40, 20},
      {"\xEF\xBB\xBF<svg\n  viewBox=\"0,0 , 33 17\">", 33, 17},
      {R"(<svg viewBox="-5 -5 64 32"/>)", 64, 32},
      {R"(<svg width="40.5" height="20">)", 0, 0},  // fractions round as the rasteriser says
      {R"(<svg width="10mm" height="20pt">)", 0, 0},
      {R"(<svg width="50%" height="20" viewBox="0 0 30 10">)", 0, 0},
      {R"(<svg height="20" viewBox="0 0 30 10">)", 0, 0},  // one side scales from the box
      {R"(<svg viewBox="0 0 30.5 10">)", 0, 0},
      {R"(<svg width="0" height="20">)", 0, 0},
      {R"(<svg width="99999999" height="20">)", 0, 0},
      {R"(<svg width="-4" height="20">)", 0, 0},
      {R"(<svg width="40" height="20")", 0, 0},  // the tag never closes
      {R"(<svg width="40 height="20">)", 0, 0},
      {"<!-- <svg width=\"1\" height=\"1\"> --><svg width=\"8\" height=\"9\">", 8, 9},
      {"<!DOCTYPE svg [ <!ENTITY w \"4\"> ]><svg width=\"40\" height=\"20\">", 0, 0},
      {"<svgx width=\"40\" height=\"20\">", 0, 0},
      {"<html><svg width=\"40\" height=\"20\">", 0, 0},
      {"not a picture", 0, 0},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    int w = -1, h = -1;
    const bool read = svgDeclaredSize(c.text, &w, &h);
    EXPECT_EQ(read, c.w > 0) << c.text;
    if (read && c.w > 0) {
      EXPECT_EQ(w, c.w) << c.text;
      EXPECT_EQ(h, c.h) << c.text;
    }
  }
}

// Every shipped picture's size is read from its header, and it is the size the rasteriser gives
// it, so layouts and screenshots are exactly what they were when each SVG was rasterised to learn
// its size.
TEST(SvgDeclaredSize, EveryShippedSvgDeclaresTheSizeTheRasteriserGivesIt) {
  int count = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator("assets/Resources")) {
    if (entry.path().extension() != ".svg") continue;
    ++count;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    int w = 0, h = 0;
    ASSERT_TRUE(svgDeclaredSize(text, &w, &h)) << entry.path();
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    SDL_Surface* probe = IMG_LoadSVG_RW(rw);
    SDL_RWclose(rw);
    ASSERT_NE(probe, nullptr) << entry.path();
    EXPECT_EQ(w, probe->w) << entry.path();
    EXPECT_EQ(h, probe->h) << entry.path();
    SDL_FreeSurface(probe);
  }
  EXPECT_GT(count, 100);
}

TEST(PngHeaderSize, ReadsTheHeaderAndRefusesWhatIsNotAPng) {
  std::ifstream in("tests/fixtures/gfx/quadrants.png", std::ios::binary);
  const std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)), {});
  int w = 0, h = 0;
  ASSERT_TRUE(pngHeaderSize(png, &w, &h));
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 64);
  std::vector<std::uint8_t> cut(png.begin(), png.begin() + 20);
  EXPECT_FALSE(pngHeaderSize(cut, &w, &h));
  std::vector<std::uint8_t> wrongSignature = png;
  wrongSignature[1] = 'J';
  EXPECT_FALSE(pngHeaderSize(wrongSignature, &w, &h));
  std::vector<std::uint8_t> huge = png;
  huge[16] = 0x7F;  // a width of two thousand million pixels
  EXPECT_FALSE(pngHeaderSize(huge, &w, &h));
}

// Loading a collection reads no pixels; the first renderer to ask decodes them. A picture whose
// header is fine and whose body is broken loads with its size and draws nothing (logged once).
TEST(SpriteLibrary, PixelsAreDecodedWhenFirstAskedForAndABrokenBodyOnlyThen) {
  SpriteLibrary lib(&fixtureResources());
  const PictureCollection* letters = lib.collection("letters");
  ASSERT_NE(letters, nullptr);
  for (const Sprite* s : letters->list()) EXPECT_FALSE(s->source().decoded()) << s->name();
  const Sprite* whole = lib.sprite("quadrants");
  ASSERT_NE(whole, nullptr);
  EXPECT_FALSE(whole->source().decoded());
  SDL_Surface* px = whole->source().pixels();
  ASSERT_NE(px, nullptr);
  EXPECT_EQ(px->w, 64);
  EXPECT_TRUE(whole->source().decoded());
  EXPECT_EQ(whole->source().pixels(), px);  // once

  std::ifstream in("tests/fixtures/gfx/quadrants.png", std::ios::binary);
  std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)), {});
  png.resize(60);  // the header and a little of the pixel data
  LogCapture log;
  const Sprite* broken = lib.addPicture("broken_body", png, false);
  ASSERT_NE(broken, nullptr);
  EXPECT_EQ(broken->size(), (Vec2{64, 64}));
  EXPECT_FALSE(log.contains("broken_body"));
  EXPECT_EQ(broken->source().pixels(), nullptr);
  EXPECT_EQ(broken->source().pixels(), nullptr);
  int lines = 0;
  for (const std::string& l : log.lines()) lines += l.find("broken_body") != std::string::npos;
  EXPECT_EQ(lines, 1);

  // Without a readable header the decoder judges the file at once.
  EXPECT_EQ(lib.addPicture("not_a_png", {'G', 'I', 'F', '8'}, false), nullptr);
  EXPECT_TRUE(log.contains("not_a_png"));
}

// After the first frame the rest of the loaded pictures are decoded off the main thread; a library
// dropped while that runs waits for the worker, and a later picture is still decoded when drawn.
TEST(SpriteLibrary, PrefetchDecodesWhatIsLoadedOnAWorkerOnce) {
  {
    SpriteLibrary lib(&fixtureResources());
    const PictureCollection* letters = lib.collection("letters");
    ASSERT_NE(letters, nullptr);
    lib.prefetchPixels();
    lib.waitForPrefetch();
    for (const Sprite* s : letters->list()) EXPECT_TRUE(s->source().decoded()) << s->name();
    const Sprite* later = lib.sprite("quadrants");
    ASSERT_NE(later, nullptr);
    lib.prefetchPixels();  // once per library
    lib.waitForPrefetch();
    EXPECT_FALSE(later->source().decoded());
    EXPECT_NE(later->source().pixels(), nullptr);
  }
  for (int i = 0; i < 3; ++i) {
    SpriteLibrary lib(&fixtureResources());
    ASSERT_NE(lib.collection("letters"), nullptr);
    ASSERT_NE(lib.sprite("quadrants"), nullptr);
    lib.prefetchPixels();
    if (i == 1) {
      EXPECT_NE(lib.sprite("quadrants")->source().pixels(), nullptr);  // both at once
    }
  }  // destroyed with the worker perhaps still running
}

// In the browser the prefetch is steps of the main loop, one picture a job, so no frame waits for
// the whole set; a library dropped first leaves the rest undone.
TEST(SpriteLibrary, SteppedPrefetchDecodesOnePictureAJob) {
  SpriteLibrary lib(&fixtureResources());
  const PictureCollection* letters = lib.collection("letters");
  ASSERT_NE(letters, nullptr);
  ASSERT_GE(letters->list().size(), 2u);
  lib.prefetchPixels(BackgroundMode::Stepped);
  auto decoded = [&] {
    int n = 0;
    for (const Sprite* s : letters->list()) n += s->source().decoded() ? 1 : 0;
    return n;
  };
  EXPECT_EQ(decoded(), 0);
  runBackgroundSteps(0);
  // An atlas's pictures share one source: one job decodes them all.
  EXPECT_GT(decoded(), 0);
  lib.waitForPrefetch();
  EXPECT_EQ(decoded(), static_cast<int>(letters->list().size()));
  {
    SpriteLibrary dropped(&fixtureResources());
    ASSERT_NE(dropped.collection("letters"), nullptr);
    dropped.prefetchPixels(BackgroundMode::Stepped);
  }
  EXPECT_EQ(runBackgroundSteps(60), 0u);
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
