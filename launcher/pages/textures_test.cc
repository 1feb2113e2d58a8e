// The launcher's pictures as the build draws them, and the colour key that
// makes a 24-bit pad picture's background transparent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/textures.h"

namespace tesselui {
namespace {

// Pictures are read from the asset folder that the build names in THV_LAUNCHER_ASSETS.
const std::string kImg = std::string(THV_LAUNCHER_ASSETS) + "/img/";

TEST(LauncherPictures, EveryPictureDecodes) {
  for (const char* name : {"boxart.tga", "pad.tga", "brand_mark.tga", "memcard.tga", "flags.png", "verdict_ok.tga",
                           "verdict_warn.tga", "verdict_bad.tga", "verdict_none.tga"}) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(decode_rgba(kImg + name, &px, &w, &h)) << name;
    EXPECT_GT(w, 0) << name;
  }
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(decode_rgba(kImg + "flags.png", &px, &w, &h));
  // Both sides of flags.png must be whole multiples of 26.
  EXPECT_EQ(w % 26, 0);
  EXPECT_EQ(h % 26, 0);
}

TEST(LauncherPictures, PadAt24BitsLosesItsMagentaBackground) {
  // pad.tga is 24-bit and boxart.tga is 32-bit; a missing file fails to open and also reads as
  // false.
  EXPECT_FALSE(tga_has_alpha(kImg + "pad.tga")) << "drawn at 24 bits on magenta";
  EXPECT_TRUE(tga_has_alpha(kImg + "boxart.tga"));
  EXPECT_FALSE(tga_has_alpha(kImg + "missing.tga"));
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(decode_rgba(kImg + "pad.tga", &px, &w, &h));
  auto at = [&](int x, int y) { return &px[(static_cast<size_t>(y) * w + x) * 4]; };
  EXPECT_EQ(at(0, 0)[0], 255);
  EXPECT_EQ(at(0, 0)[1], 0);
  EXPECT_EQ(at(0, 0)[2], 255);
  // The top-left magenta is the key, so both corners turn transparent while the centre keeps alpha
  // 255.
  apply_colour_key(px, w, h, 24);
  EXPECT_EQ(at(0, 0)[3], 0);
  EXPECT_EQ(at(w - 1, h - 1)[3], 0);
  EXPECT_EQ(at(w / 2, h / 2)[3], 255) << "the handheld itself stays";
}

TEST(LauncherPictures, ColourKeyTolerance) {
  // Top-left key (100, 100, 100); 24 apart still matches, 25 does not.
  std::vector<uint8_t> px = {100, 100, 100, 255, 124, 76, 100, 255, 125, 100, 100, 255, 0, 0, 0, 255};
  // Pixel one is the key itself. Pixel two differs by 24, 24 and 0 and is cleared. Pixel three's
  // red is 25 away, so it stays, and black is far off.
  apply_colour_key(px, 4, 1, 24);
  EXPECT_EQ(px[3], 0);
  EXPECT_EQ(px[7], 0);
  EXPECT_EQ(px[11], 255);
  EXPECT_EQ(px[15], 255);
}

}  // namespace
}  // namespace tesselui
