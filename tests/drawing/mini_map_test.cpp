// The mini-map: how each size of level fits it, each cell's colour and marks, the view's outline
// at the scrolling limits, the links, the cell a point of the area names, and the door links'
// line drawing shared with the map view and the level tool.
#include "drawing/mini_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

#include "drawing/door_links.h"
#include "level/door_code.h"

namespace brimstack {
namespace {

constexpr uint8_t kObject = 201;
constexpr uint8_t kDoor = 202;
constexpr uint8_t kOutline = 203;

// Colours chosen by hand: tile n is drawn in colour 100 + n % 50.
MiniMapColours handColours() {
  MiniMapColours colours;
  colours.tile.resize(kTileOffsetCount);
  for (size_t n = 0; n < colours.tile.size(); ++n) colours.tile[n] = uint8_t(100 + n % 50);
  colours.object = kObject;
  colours.door = kDoor;
  colours.viewOutline = kOutline;
  return colours;
}

std::unique_ptr<LevelGrid> levelOf(int width, int height) {
  auto grid = std::make_unique<LevelGrid>();
  grid->mapH = width;
  grid->mapV = height;
  for (int h = 1; h <= width; ++h) {
    for (int v = 1; v <= height; ++v) grid->tilePlane[h][v] = (h + 2 * v) % 7;
  }
  return grid;
}

uint8_t pixelAt(const Screen& screen, int px, int py) {
  return screen.pixel(layout::miniMapX + px, layout::miniMapY + py);
}

TEST(MiniMapTest, EachSizeOfLevelFillsAsManyPixelsAsFitAndNothingBeyond) {
  struct Case {
    int width, height;
    int pixelsWide, pixelsHigh;
    int cellPixels;  // a side; 0 for a pixel per 2 x 2 cells
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0},         {1, 1, 128, 128, 128}, {10, 10, 120, 120, 12},
      {128, 128, 128, 128, 1}, {140, 20, 70, 10, 0},  {256, 256, 128, 128, 0},
      {129, 1, 65, 1, 0},      {30, 60, 60, 120, 2},
  };
  const MiniMapColours colours = handColours();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const auto grid = levelOf(c.width, c.height);
    auto screen = std::make_unique<Screen>();
    for (int y = layout::miniMapAreaTop; y <= layout::miniMapAreaBottom; ++y) {
      for (int x = layout::miniMapAreaLeft; x <= layout::miniMapAreaRight; ++x) {
        screen->setPixel(x, y, 99);  // what an earlier level left
      }
    }
    drawMiniMap(*screen, *grid, colours, {1, 1, false});
    // Every pixel of the area is the picture's or blank; none is left from before.
    for (int y = layout::miniMapAreaTop; y <= layout::miniMapAreaBottom; ++y) {
      for (int x = layout::miniMapAreaLeft; x <= layout::miniMapAreaRight; ++x) {
        const int px = x - layout::miniMapX;
        const int py = y - layout::miniMapY;
        const bool inPicture = px >= 0 && py >= 0 && px < c.pixelsWide && py < c.pixelsHigh;
        ASSERT_EQ(screen->pixel(x, y) != kBackgroundColour, inPicture) << x << "," << y;
      }
    }
    // Away from the outline, each pixel shows its cell's tile (the first of its 2 x 2).
    for (int py = 1; py + 1 < c.pixelsHigh; py += 3) {
      for (int px = 1; px + 1 < c.pixelsWide; px += 3) {
        const int h = c.cellPixels > 0 ? px / c.cellPixels + 1 : 2 * px + 1;
        const int v = c.cellPixels > 0 ? py / c.cellPixels + 1 : 2 * py + 1;
        if (h <= 20 && v <= 20) continue;  // under the view's outline, perhaps
        ASSERT_EQ(pixelAt(*screen, px, py), 100 + (h + 2 * v) % 7) << px << "," << py;
      }
    }
    // Outside the area nothing is touched.
    EXPECT_EQ(screen->pixel(layout::miniMapAreaLeft - 1, layout::miniMapAreaTop), 0);
    EXPECT_EQ(screen->pixel(layout::currentTilePreviewX, layout::currentTilePreviewY), 0);
  }
}

TEST(MiniMapTest, TheViewIsOutlinedAtEachScrollingLimit) {
  struct Case {
    int width, height, ezoneX, ezoneY;
    int left, top, right, bottom;  // the outline, in the picture's pixels
  };
  const Case cases[] = {
      {256, 256, 1, 1, 0, 0, 9, 9},    {256, 256, 237, 237, 118, 118, 127, 127},
      {140, 20, 121, 1, 60, 0, 69, 9}, {128, 128, 109, 1, 108, 0, 127, 19},
      {10, 10, 1, 1, 0, 0, 119, 119},  {64, 64, 45, 45, 88, 88, 127, 127},
  };
  const MiniMapColours colours = handColours();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " at " +
                 std::to_string(c.ezoneX) + "," + std::to_string(c.ezoneY));
    const auto grid = levelOf(c.width, c.height);
    auto screen = std::make_unique<Screen>();
    drawMiniMap(*screen, *grid, colours, {c.ezoneX, c.ezoneY, false});
    std::set<std::pair<int, int>> outlined;
    for (int py = 0; py < 128; ++py) {
      for (int px = 0; px < 128; ++px) {
        if (pixelAt(*screen, px, py) == kOutline) outlined.insert({px, py});
      }
    }
    std::set<std::pair<int, int>> expected;
    for (int px = c.left; px <= c.right; ++px) expected.insert({{px, c.top}, {px, c.bottom}});
    for (int py = c.top; py <= c.bottom; ++py) expected.insert({{c.left, py}, {c.right, py}});
    EXPECT_EQ(outlined, expected);
  }
}

TEST(MiniMapTest, DoorsAndObjectsStandOutAndLinksShowOnlyWhenAsked) {
  auto grid = levelOf(64, 64);  // two pixels a cell
  grid->objectPlane[5][5] = 3;
  grid->objectPlane[30][5] = *doorCodeForExit(30, 40);
  const MiniMapColours colours = handColours();
  auto screen = std::make_unique<Screen>();
  drawMiniMap(*screen, *grid, colours, {1, 1, false});
  EXPECT_EQ(pixelAt(*screen, 8, 8), kObject);
  EXPECT_EQ(pixelAt(*screen, 59, 9), kDoor);
  EXPECT_NE(pixelAt(*screen, 59, 40), kDoor);
  drawMiniMap(*screen, *grid, colours, {1, 1, true});
  // The link runs down column 59 (the door's and the exit's centre) from row 9 to row 79.
  for (int py = 9; py <= 79; ++py) EXPECT_EQ(pixelAt(*screen, 59, py), kDoor) << py;
  EXPECT_NE(pixelAt(*screen, 59, 81), kDoor);
}

// Painting a few cells again after an edit among them gives the picture and the doors a fresh
// picture of the edited level has, at one and at two cells a pixel (an odd-sized level too).
TEST(MiniMapTest, CellsPaintedAgainAfterAnEditMatchAFreshPicture) {
  const MiniMapColours colours = handColours();
  for (const auto& [width, height] : {std::pair{64, 64}, std::pair{201, 255}}) {
    auto grid = levelOf(width, height);
    grid->objectPlane[40][40] = *doorCodeForExit(3, 3);
    grid->objectPlane[12][50] = *doorCodeForExit(4, 4);
    MiniMapPicture picture = miniMapPicture(*grid, colours);
    // Inside cells 31..50 by 31..50: a door gone, a door and an object come, tiles changed.
    grid->objectPlane[40][40] = kNoObject;
    grid->objectPlane[33][47] = *doorCodeForExit(5, 5);
    grid->objectPlane[50][31] = 7;
    for (int h = 35; h <= 45; ++h) grid->tilePlane[h][36] = 11;
    refreshMiniMapCells(picture, *grid, colours, {31, 31}, {50, 50});
    const MiniMapPicture fresh = miniMapPicture(*grid, colours);
    EXPECT_EQ(picture.block, fresh.block) << width << " x " << height;
    const auto sorted = [](std::vector<CellAddress> doors) {
      std::sort(doors.begin(), doors.end(),
                [](CellAddress a, CellAddress b) { return a.h != b.h ? a.h < b.h : a.v < b.v; });
      return doors;
    };
    EXPECT_EQ(sorted(picture.doors), sorted(fresh.doors)) << width << " x " << height;
  }
}

TEST(MiniMapTest, APointNamesTheCellUnderItOrTheNearestOneBesideThePicture) {
  struct Case {
    int width, height, x, y;
    std::optional<CellAddress> cell;
  };
  const int x0 = layout::miniMapX;
  const int y0 = layout::miniMapY;
  const Case cases[] = {
      {256, 256, x0, y0, CellAddress{1, 1}},
      {256, 256, x0 + 127, y0 + 127, CellAddress{255, 255}},
      {256, 256, layout::miniMapAreaRight, layout::miniMapAreaBottom, CellAddress{255, 255}},
      {255, 255, x0 + 127, y0 + 127, CellAddress{255, 255}},
      {10, 10, x0 + 12, y0 + 119, CellAddress{2, 10}},
      {10, 10, layout::miniMapAreaLeft, layout::miniMapAreaTop, CellAddress{1, 1}},
      {140, 20, x0 + 100, y0 + 100, CellAddress{139, 19}},
      {64, 64, layout::miniMapAreaLeft - 1, y0, std::nullopt},
      {64, 64, x0, layout::miniMapAreaBottom + 1, std::nullopt},
      {0, 0, x0, y0, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto grid = levelOf(c.width, c.height);
    EXPECT_EQ(miniMapCellAt(*grid, c.x, c.y), c.cell)
        << c.width << " x " << c.height << " at " << c.x << "," << c.y;
  }
}

TEST(DoorLinksTest, ALineLeavingTheClipRunsToItsEdgeAsOnALargerPicture) {
  struct Case {
    int x1, y1, x2, y2;
  };
  const Case cases[] = {
      {5, 5, 30, 12},      // inside
      {5, 5, 90, 40},      // one end outside
      {-50, -20, 90, 70},  // both outside, crossing
      {-50, 5, -10, 40},   // both outside, missing
      {8, 8, 8, 8},        // a door on its own exit
      {30, 25, -20, 2},    // leftwards and up, leaving by the left edge
      {3, 60, 20, -40},    // steep, through the clip from below to above
  };
  const PixelRect clip{0, 0, 39, 29};
  const PixelRect everything{-1000, -1000, 1000, 1000};
  for (const Case& c : cases) {
    std::set<std::pair<int, int>> whole;
    forEachLinePixel(c.x1, c.y1, c.x2, c.y2, everything, [&](int x, int y) {
      whole.insert({x, y});
    });
    std::set<std::pair<int, int>> clipped;
    forEachLinePixel(c.x1, c.y1, c.x2, c.y2, clip, [&](int x, int y) { clipped.insert({x, y}); });
    std::set<std::pair<int, int>> expected;
    for (const auto& [x, y] : whole) {
      if (clip.contains(x, y)) expected.insert({x, y});
    }
    EXPECT_EQ(clipped, expected) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
    // The whole line is connected and ends at both points.
    EXPECT_TRUE(whole.count({c.x1, c.y1}) && whole.count({c.x2, c.y2}));
    const size_t length = size_t(std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1))) + 1;
    EXPECT_EQ(whole.size(), length);
  }
}

}  // namespace
}  // namespace brimstack
