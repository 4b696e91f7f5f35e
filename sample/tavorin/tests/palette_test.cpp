/*
 * Checks ParsePalette on comment, blank, padded, short, non-hex and glued lines. Also checks
 * LoadPalette's three-colour fallback for a missing file and the colour count of the shipped
 * palette.
 */
#include "sample/tavorin/palette.h"

#include <gtest/gtest.h>

#include "common/text.h"

namespace tavorin {
namespace {

TEST(Palette, ReadsColourLinesAndSkipsTheRest) {
  const std::u16string text =
      u"; comment\r\n"
      u"#000000 黑色\r\n"
      u"\r\n"
      u"  #D95B43   朱红  \n"
      u"#12345 short\n"
      u"#GG0000 not hex\n"
      u"#1D6B5Ax glued\n"
      u"#ffffff\n";
  // Only the black, #D95B43 and white lines parse. "#1D6B5Ax" fails because its eighth character
  // is not a blank, and "#ffffff" gets an empty name.
  const std::vector<TPaletteColour> colours = ParsePalette(text);
  ASSERT_EQ(colours.size(), 3u);
  EXPECT_EQ(colours[0].colour, RGB(0, 0, 0));
  EXPECT_EQ(colours[0].name, u"黑色");
  EXPECT_EQ(colours[1].colour, RGB(0xD9, 0x5B, 0x43));
  EXPECT_EQ(colours[1].name, u"朱红");
  EXPECT_EQ(colours[2].colour, RGB(255, 255, 255));
  EXPECT_EQ(colours[2].name, u"");
}

TEST(Palette, FallsBackToThreeColoursWithoutAFile) {
  EXPECT_EQ(LoadPalette(u"Z:\\no\\such\\palette.txt").size(), 3u);
}

TEST(Palette, ShippedPaletteHasItsColours) {
  const auto colours =
      LoadPalette(stp::FromUtf8(STP_SOURCE_DIR) + u"/sample/payload/Palettes/Default.txt");
  ASSERT_EQ(colours.size(), 8u);
  EXPECT_EQ(colours[3].name, u"禾绿");
}

}  // namespace
}  // namespace tavorin
