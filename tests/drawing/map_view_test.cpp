// The map view: its frame, cells from the planes, the object overlays and markers in their order,
// cells beyond the level or the planes, and tile numbers that have no image.
#include "drawing/map_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "drawing/screen_layout.h"
#include "level/door_code.h"
#include "support/synthetic_sheet.h"

namespace brimstack {
namespace {

using synthetic::layered;
using synthetic::screenSquare;
using synthetic::showsTile;
using synthetic::TilePixels;
using synthetic::tilePixels;

struct Layer {
  int tile;
  DrawMode mode;
};

TilePixels picture(int tile, std::initializer_list<Layer> layers) {
  TilePixels pixels = tilePixels(tile);
  for (const Layer& layer : layers) pixels = layered(pixels, layer.tile, layer.mode);
  return pixels;
}

// The screen position of view cell (i, j).
int cellX(int i) { return 26 + 16 * i; }
int cellY(int j) { return 26 + 16 * j; }

constexpr DrawMode T = DrawMode::Transparent;

TEST(MapViewTest, ObjectCodesGetTheirOverlayAndDoorsTheDoorOverlay) {
  const TileAtlas& atlas = synthetic::syntheticAtlas();
  struct Case {
    ObjectCode code;
    std::vector<Layer> layers;
  };
  const Case cases[] = {
      {0, {}},
      {1, {{859, T}}},
      {8, {{157, T}}},
      {10, {}},
      {19, {{871, T}}},
      {20, {}},
      {255, {{858, T}}},
      {256, {{878, T}}},
      {257, {{878, T}}},  // placed with tile 878: the cell shows the door tile as placed
      {32767, {{878, T}}},
      {32768, {{879, T}}},
      {32774, {{884, T}}},
      {32775, {}},
      {-1, {}},
  };
  auto grid = std::make_unique<LevelGrid>();
  grid->mapH = grid->mapV = 20;
  for (const Case& c : cases) {
    grid->tilePlane[3][4] = 5;
    grid->objectPlane[3][4] = c.code;
    Screen screen;
    drawMapView(screen, atlas, *grid, MapViewMarks{});
    TilePixels expected = tilePixels(5);
    for (const Layer& layer : c.layers) expected = layered(expected, layer.tile, layer.mode);
    EXPECT_EQ(screenSquare(screen, cellX(2), cellY(3)), expected) << c.code;
    EXPECT_EQ(symbolTileFor(c.code),
              c.layers.empty() || isDoorCode(c.code) ? -1 : c.layers.front().tile)
        << c.code;
  }
}

TEST(MapViewTest, MarkersComeAfterTheOverlaysAndTheCornersCancelWhereTheyAgree) {
  const TileAtlas& atlas = synthetic::syntheticAtlas();
  auto grid = std::make_unique<LevelGrid>();
  grid->mapH = grid->mapV = 30;
  grid->tilePlane[12][7] = 40;
  grid->objectPlane[12][7] = *doorCodeForExit(12, 7);  // a door that is also the selected exit
  grid->tilePlane[14][9] = 41;
  grid->objectPlane[14][9] = 32768;  // an item under both copy corners
  MapViewMarks marks;
  marks.ezoneX = 5;
  marks.ezoneY = 3;
  marks.exitCell = {12, 7};
  marks.corner1 = {14, 9};
  marks.corner2 = {14, 9};

  Screen screen;
  drawMapView(screen, atlas, *grid, marks);
  EXPECT_EQ(screenSquare(screen, cellX(7), cellY(4)), picture(40, {{878, T}, {890, T}}));
  EXPECT_EQ(screenSquare(screen, cellX(9), cellY(6)),
            picture(41, {{879, T}, {695, DrawMode::Xor}, {709, DrawMode::Xor}}));
  // Where the two marker tiles agree the XORs cancel and the overlaid tile shows.
  const TilePixels marker1 = tilePixels(695);
  const TilePixels marker2 = tilePixels(709);
  const TilePixels under = picture(41, {{879, T}});
  const TilePixels shown = screenSquare(screen, cellX(9), cellY(6));
  int agreeing = 0;
  for (size_t p = 0; p < shown.size(); ++p) {
    if (marker1[p] != marker2[p]) continue;
    ++agreeing;
    EXPECT_EQ(shown[p], under[p]) << p;
  }
  EXPECT_GT(agreeing, 0);

  // The markers never build up: a second redraw gives the same picture.
  const std::vector<uint8_t> once(screen.pixels().begin(), screen.pixels().end());
  drawMapView(screen, atlas, *grid, marks);
  EXPECT_TRUE(std::equal(once.begin(), once.end(), screen.pixels().begin()));

  // Each corner alone carries only its own marker.
  marks.corner2 = {5, 3};
  drawMapView(screen, atlas, *grid, marks);
  EXPECT_EQ(screenSquare(screen, cellX(9), cellY(6)),
            picture(41, {{879, T}, {695, DrawMode::Xor}}));
  EXPECT_EQ(screenSquare(screen, 26, 26), picture(0, {{709, DrawMode::Xor}}));
}

TEST(MapViewTest, UnsetMarksOfCellZeroNeverShow) {
  const TileAtlas& atlas = synthetic::syntheticAtlas();
  auto grid = std::make_unique<LevelGrid>();
  grid->tilePlane[1][1] = 7;
  Screen screen;
  drawMapView(screen, atlas, *grid, MapViewMarks{});  // exit and corners all (0, 0)
  EXPECT_TRUE(showsTile(screen, 7, 26, 26));
}

TEST(MapViewTest, ASmallLevelShowsTileZeroBeyondItsEdgeInsideTheFrame) {
  const TileAtlas& atlas = synthetic::syntheticAtlas();
  auto grid = std::make_unique<LevelGrid>();
  grid->mapH = grid->mapV = 10;
  for (int h = 1; h <= 10; ++h) {
    for (int v = 1; v <= 10; ++v) grid->tilePlane[h][v] = 100 + 10 * h + v;
  }
  Screen screen;
  drawMapView(screen, atlas, *grid, MapViewMarks{});
  int tileZeroCells = 0;
  for (int j = 0; j < 20; ++j) {
    for (int i = 0; i < 20; ++i) {
      const bool inLevel = i < 10 && j < 10;
      const int tile = inLevel ? 100 + 10 * (i + 1) + (j + 1) : 0;
      ASSERT_TRUE(showsTile(screen, tile, cellX(i), cellY(j))) << i << "," << j;
      if (!inLevel) ++tileZeroCells;
    }
  }
  EXPECT_EQ(tileZeroCells, 300);

  EXPECT_TRUE(showsTile(screen, FramePieces::topLeft, 10, 10));
  EXPECT_TRUE(showsTile(screen, FramePieces::topRight, 346, 10));
  EXPECT_TRUE(showsTile(screen, FramePieces::bottomLeft, 10, 346));
  EXPECT_TRUE(showsTile(screen, FramePieces::bottomRight, 346, 346));
  for (int k = 0; k < 20; ++k) {
    EXPECT_TRUE(showsTile(screen, FramePieces::top, 26 + 16 * k, 10)) << k;
    EXPECT_TRUE(showsTile(screen, FramePieces::bottom, 26 + 16 * k, 346)) << k;
    EXPECT_TRUE(showsTile(screen, FramePieces::left, 10, 26 + 16 * k)) << k;
    EXPECT_TRUE(showsTile(screen, FramePieces::right, 346, 26 + 16 * k)) << k;
  }
  // Nothing outside 10..361 x 10..361 is drawn.
  EXPECT_EQ(screen.pixel(362, 100), 0);
  EXPECT_EQ(screen.pixel(100, 362), 0);
}

TEST(MapViewTest, TileNumbersWithoutAnImageAndCellsBeyondThePlanesShowTileZero) {
  const TileAtlas& atlas = synthetic::syntheticAtlas();
  auto grid = std::make_unique<LevelGrid>();
  grid->mapH = grid->mapV = 256;
  // Tile numbers from a level file: 897..2176 name slot 0, and anything else draws tile 0 too.
  const int tiles[] = {896, 897, 2176, 2177, 65535, -1};
  for (int i = 0; i < 6; ++i) grid->tilePlane[251 + i][1] = tiles[i];
  grid->tilePlane[256][2] = 9;
  grid->objectPlane[256][2] = 1;
  // A view scrolled past the planes' last column (which scrolling never does for a level of at
  // most 256 columns) shows tile 0 and no object there.
  MapViewMarks marks;
  marks.ezoneX = 251;
  Screen screen;
  drawMapView(screen, atlas, *grid, marks);
  EXPECT_TRUE(showsTile(screen, 896, cellX(0), cellY(0)));
  for (int i = 1; i < 6; ++i) EXPECT_TRUE(showsTile(screen, 0, cellX(i), cellY(0))) << tiles[i];
  EXPECT_EQ(screenSquare(screen, cellX(5), cellY(1)), picture(9, {{859, T}}));
  for (int i = 6; i < 20; ++i) {
    for (int j = 0; j < 20; ++j) ASSERT_TRUE(showsTile(screen, 0, cellX(i), cellY(j))) << i;
  }
}

TEST(MapViewTest, DrawMapCellDrawsATileWithItsObjectAnywhere) {
  const TileAtlas& atlas = synthetic::syntheticAtlas();
  Screen screen;
  drawMapCell(screen, atlas, 3, *doorCodeForExit(2, 2), 700, 10);
  drawMapCell(screen, atlas, 4, 13, 720, 10);
  EXPECT_EQ(screenSquare(screen, 700, 10), picture(3, {{878, T}}));
  EXPECT_EQ(screenSquare(screen, 720, 10), picture(4, {{386, T}}));
}

}  // namespace
}  // namespace brimstack
