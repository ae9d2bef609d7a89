// The window's icon read out of our committed .ico: each bitmap size with the door opaque and
// its surround transparent, and nothing for sizes or files it does not hold.
#include "platform/icon_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace brimstack {
namespace {

std::vector<uint8_t> iconFile() {
  std::ifstream in(BRIMSTACK_ICON_FILE, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(IconFileTest, EachBitmapOfTheIconIsReadTopRowFirst) {
  const std::vector<uint8_t> file = iconFile();
  ASSERT_FALSE(file.empty());
  for (const int side : {16, 32, 48}) {
    const std::optional<IconPicture> icon = iconPictureFromIco(file, side);
    ASSERT_TRUE(icon) << side;
    ASSERT_EQ(icon->argb.size(), size_t(side * side));
    const auto alpha = [&](int x, int y) { return icon->argb[size_t(y * side + x)] >> 24; };
    EXPECT_EQ(alpha(0, 0), 0u) << side;
    EXPECT_EQ(alpha(side - 1, side - 1), 0u) << side;
    EXPECT_EQ(alpha(side / 2, side / 2), 255u) << side;
    // The door's arch: its top row holds the surround alone, and the rows below the arch reach
    // further out than the arch's top, so a picture read upside down would fail here.
    const int cell = side / 16;
    EXPECT_EQ(alpha(3 * cell, 1 * cell), 0u) << side;
    EXPECT_EQ(alpha(3 * cell, 13 * cell), 255u) << side;
  }
  EXPECT_FALSE(iconPictureFromIco(file, 256)) << "the 256 picture is a PNG";
  EXPECT_FALSE(iconPictureFromIco(file, 64));
  for (const size_t cut : {size_t(0), size_t(5), size_t(40), file.size() / 2}) {
    const std::vector<uint8_t> part(file.begin(), file.begin() + long(cut));
    EXPECT_FALSE(iconPictureFromIco(part, 48)) << cut;
  }
}

}  // namespace
}  // namespace brimstack
