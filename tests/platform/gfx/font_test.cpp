/*
 * Checks text layout with the real shipped fonts, along with UTF-8 conversion and font lookup.
 * Expected positions and widths are computed from the font's own advances and line heights, so the
 * tests do not depend on exact glyph sizes. Layout takes a rectangle size and a pivot and returns
 * lines and character centres relative to that pivot, with y pointing up.
 */
#include "platform/gfx/font.h"

#include <gtest/gtest.h>

#include "gfx_test_support.h"
#include "platform/store/log.h"

namespace lantern {
namespace {

using lantern::testing::shippedResources;

class LayoutTest : public ::testing::Test {
 protected:
  // The library must be declared before the font pointer, which is initialised from it and
  // borrowed from it.
  FontLibrary fonts{&shippedResources()};
  const Font* font = fonts.defaultFont();
};

TEST_F(LayoutTest, ShippedFontsOpen) {
  ASSERT_NE(font, nullptr);
  EXPECT_NE(fonts.font("Fonts/EBGaramond12-Regular"), nullptr);
  // A backslash in a font path works like a forward slash.
  EXPECT_NE(fonts.font("Fonts\\Lato-Bold"), nullptr);
  EXPECT_GT(font->advance(40, U'W'), font->advance(40, U'i'));
}

TEST_F(LayoutTest, WrapsAtSpacesWithinTheWidthAndKeepsNewlines) {
  ASSERT_NE(font, nullptr);
  TextStyle style;
  style.fontSize = 40;
  TextStyle oneLine = style;
  oneLine.wrap = false;
  // The wrap width is measured from the text that should just fit. The extra unit absorbs rounding
  // and is far too small to let "three" onto the first line.
  const float width = layoutText(*font, oneLine, "one two", Vec2{}, {}).lines[0].width + 1;
  const TextLayout layout =
      layoutText(*font, style, "one two three\n\nfour", Vec2{width, 400}, Vec2{0.5f, 0.5f});
  ASSERT_EQ(layout.lines.size(), 4u);
  EXPECT_EQ(layout.lines[0].text, "one two");
  EXPECT_EQ(layout.lines[1].text, "three");
  EXPECT_EQ(layout.lines[2].text, "");
  EXPECT_EQ(layout.lines[3].text, "four");
  // Positions count the source text, including the space and newlines that no line shows: "one two
  // three" takes 0 to 12, the two newlines 13 and 14, so "four" starts at 15.
  EXPECT_EQ(layout.lines[3].firstChar, 15);
  for (const TextLine& l : layout.lines) EXPECT_LE(l.width, width);
  // Lines go down by one line height each.
  EXPECT_NEAR(layout.lines[0].topLeft.y - layout.lines[1].topLeft.y, layout.lineHeight, 1e-3);
}

TEST_F(LayoutTest, WithoutWrapALineRunsOverAndALongWordBreaksWhenWrapping) {
  ASSERT_NE(font, nullptr);
  TextStyle style;
  style.wrap = false;
  EXPECT_EQ(layoutText(*font, style, "a long line of words", Vec2{50, 100}, {}).lines.size(), 1u);
  style.wrap = true;
  // Three and a half letters of room hold three whole ones, so eight letters split into 3, 3 and
  // 2. The 40 matches the style's default font size.
  const TextLayout l =
      layoutText(*font, style, "WWWWWWWW", Vec2{font->advance(40, U'W') * 3.5f, 100}, {});
  ASSERT_EQ(l.lines.size(), 3u);
  EXPECT_EQ(l.lines[0].text, "WWW");
  EXPECT_EQ(l.lines[2].text, "WW");
}

struct AlignCase {
  TextAnchor anchor;
  int column;  // 0 left, 1 centre, 2 right
  int row;     // 0 top, 1 middle, 2 bottom
};

// The parameter comes through WithParamInterface because LayoutTest is already a test class;
// TestWithParam would bring in a second copy of that base.
class AlignmentTest : public LayoutTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(AlignmentTest, PlacesTheBlockInTheRectangle) {
  ASSERT_NE(font, nullptr);
  const AlignCase c = GetParam();
  TextStyle style;
  style.alignment = c.anchor;
  // A 400 x 300 rectangle with its pivot at the centre: x -200..200, y -150..150.
  const TextLayout l = layoutText(*font, style, "Hi", Vec2{400, 300}, Vec2{0.5f, 0.5f});
  ASSERT_EQ(l.lines.size(), 1u);
  const TextLine& line = l.lines[0];
  const float expectX[] = {-200.0f, -line.width / 2, 200.0f - line.width};
  // The top edge of the line is expected, not its centre. In the middle row it lies half a line
  // height above zero, and in the bottom row a full line height above -150.
  const float expectTop[] = {150.0f, l.lineHeight / 2, -150.0f + l.lineHeight};
  EXPECT_NEAR(line.topLeft.x, expectX[c.column], 1e-3);
  EXPECT_NEAR(line.topLeft.y, expectTop[c.row], 1e-3);
}

INSTANTIATE_TEST_SUITE_P(NineWays, AlignmentTest,
                         ::testing::Values(AlignCase{TextAnchor::UpperLeft, 0, 0},
                                           AlignCase{TextAnchor::UpperCenter, 1, 0},
                                           AlignCase{TextAnchor::UpperRight, 2, 0},
                                           AlignCase{TextAnchor::MiddleLeft, 0, 1},
                                           AlignCase{TextAnchor::MiddleCenter, 1, 1},
                                           AlignCase{TextAnchor::MiddleRight, 2, 1},
                                           AlignCase{TextAnchor::LowerLeft, 0, 2},
                                           AlignCase{TextAnchor::LowerCenter, 1, 2},
                                           AlignCase{TextAnchor::LowerRight, 2, 2}));

TEST_F(LayoutTest, CharacterCentresRunAlongTheLineAndDownTheLines) {
  ASSERT_NE(font, nullptr);
  TextStyle style;
  style.alignment = TextAnchor::MiddleCenter;
  style.lineSpacing = 1.5f;
  const TextLayout l = layoutText(*font, style, "WORD\nAB", Vec2{1000, 1000}, Vec2{0.5f, 0.5f});
  // The newline has an entry of its own: 4 letters, the break and 2 letters make 7. That is why
  // 'A' is found at index 5.
  ASSERT_EQ(l.charCenters.size(), 7u);
  for (int i = 0; i < 3; ++i) EXPECT_LT(l.charCenters[i].x, l.charCenters[i + 1].x);
  EXPECT_NEAR(l.charCenters[0].y, l.charCenters[3].y, 1e-4);
  EXPECT_NEAR(l.charCenters[0].y - l.charCenters[5].y, l.lineHeight, 1e-3);
  EXPECT_NEAR(l.lineHeight, font->lineSkip(40) * 1.5f, 1e-3);
  // The word is centred: its first and last letters sit either side of x = 0.
  EXPECT_LT(l.charCenters[0].x, 0);
  EXPECT_GT(l.charCenters[3].x, 0);
}

TEST(Utf8, RoundTripsAndReplacesBrokenBytes) {
  const std::string s = "caf\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x98\x80";
  const std::u32string cps = decodeUtf8(s);
  // Eight characters from 14 bytes: the sample contains sequences of one, two, three and four
  // bytes.
  EXPECT_EQ(cps.size(), 8u);
  EXPECT_EQ(cps[3], U'\u00E9');
  EXPECT_EQ(encodeUtf8(cps), s);
  // A lead byte with nothing after it becomes the replacement character U+FFFD, and the text
  // before it is kept.
  EXPECT_EQ(decodeUtf8("a\xC3"), (std::u32string{U'a', 0xFFFD}));
}

TEST(FontLibrary, MissingFontIsNullAndLoggedOnce) {
  FontLibrary fonts(&shippedResources());
  LogCapture log;
  EXPECT_EQ(fonts.font("Fonts/NoSuchFont"), nullptr);
  // The second request for the same name must also give null but stay silent, so that text drawn
  // again and again with a missing font does not flood the log.
  EXPECT_EQ(fonts.font("Fonts/NoSuchFont"), nullptr);
  int lines = 0;
  for (const std::string& l : log.lines()) lines += l.find("NoSuchFont") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace lantern
