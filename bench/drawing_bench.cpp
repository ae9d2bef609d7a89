// The drawing cases: the map view with overlays on every cell, the Tiles Selector and the cutting
// of the tile sheet, each beside a memcpy of the bytes it writes or the primitive it is made of.
#include <array>
#include <memory>
#include <string>

#include "bench_support.h"
#include "drawing/door_links.h"
#include "drawing/map_view.h"
#include "drawing/mini_map.h"
#include "drawing/panels.h"
#include "drawing/screen_layout.h"
#include "level/door_code.h"
#include "level/level_file.h"
#include "platform/image_block.h"

namespace brimstack::bench {

namespace {

// Object codes that each draw something over the tile: every overlay of the table and a door.
constexpr std::array<ObjectCode, 27> kDrawnCodes = {
    1,   2,     3,     4,     5,     6,     7,     8,     9,
    11,  12,    13,    14,    15,    16,    17,    18,    19,
    255, 32768, 32769, 32770, 32771, 32772, 32773, 32774, *doorCodeForExit(3, 4)};

// A 256 x 256 level in which every cell carries a tile and an object that draws an overlay.
const LevelGrid& overlaidLevel() {
  static const LevelGrid grid = [] {
    LevelGrid level;
    level.mapH = kLargeLevelSize;
    level.mapV = kLargeLevelSize;
    for (int h = 1; h <= kLargeLevelSize; ++h) {
      for (int v = 1; v <= kLargeLevelSize; ++v) {
        level.tilePlane[h][v] = (h * 7 + v * 13) % kFirstMonsterTile;
        level.objectPlane[h][v] = kDrawnCodes[static_cast<size_t>(h + v) % kDrawnCodes.size()];
      }
    }
    return level;
  }();
  return grid;
}

// A view in the middle of the level with the door exit and both copy corners in sight.
MapViewMarks middleMarks() {
  MapViewMarks marks;
  marks.ezoneX = 100;
  marks.ezoneY = 120;
  marks.exitCell = {105, 125};
  marks.corner1 = {102, 122};
  marks.corner2 = {110, 130};
  return marks;
}

// Our 256 x 256 sample level as start-up loads it, and its busiest view: the edit zone whose
// 20 x 20 cells hold the most objects that draw an overlay.
struct SampleView {
  std::unique_ptr<LevelGrid> grid = std::make_unique<LevelGrid>();
  MapViewMarks marks;
  int overlaid = 0;
};

const SampleView& busiestSampleView() {
  static const SampleView view = [] {
    SampleView found;
    loadLevel(*found.grid, std::string(kLargeLevelName));
    const LevelGrid& grid = *found.grid;
    for (int ezoneY = 1; ezoneY <= grid.mapV - layout::viewRows + 1; ++ezoneY) {
      for (int ezoneX = 1; ezoneX <= grid.mapH - layout::viewCols + 1; ++ezoneX) {
        int overlaid = 0;
        for (int j = 0; j < layout::viewRows; ++j) {
          for (int i = 0; i < layout::viewCols; ++i) {
            const ObjectCode code = grid.objectPlane[ezoneX + i][ezoneY + j];
            overlaid += symbolTileFor(code) >= 0 || isDoorCode(code) ? 1 : 0;
          }
        }
        if (overlaid > found.overlaid) {
          found.overlaid = overlaid;
          found.marks.ezoneX = ezoneX;
          found.marks.ezoneY = ezoneY;
        }
      }
    }
    // A door's exit and both copy corners in sight, as after inspecting and marking.
    found.marks.exitCell = {found.marks.ezoneX + 5, found.marks.ezoneY + 5};
    found.marks.corner1 = {found.marks.ezoneX + 2, found.marks.ezoneY + 2};
    found.marks.corner2 = {found.marks.ezoneX + 10, found.marks.ezoneY + 10};
    return found;
  }();
  return view;
}

size_t mapViewBytes() {
  static const size_t bytes = [] {
    Screen screen;
    return pixelsWritten(
        screen, [&] { drawMapView(screen, resourceAtlas(), overlaidLevel(), middleMarks()); });
  }();
  return bytes;
}

size_t tileSelectorBytes() {
  static const size_t bytes = [] {
    Screen screen;
    return pixelsWritten(screen, [&] { drawTileSelector(screen, resourceAtlas(), 0); });
  }();
  return bytes;
}

// The cutting reads 69 strips of 16 rows of 208 pixels.
constexpr int kSheetPixels = kTileSheetWidth * kTileSize * kSheetTileRows;

}  // namespace

void registerDrawingBenchmarks() {
  registerPair(
      "drawMapView (every cell overlaid, markers in view)",
      [](benchmark::State& state) {
        Screen screen;
        const TileAtlas& atlas = resourceAtlas();
        const LevelGrid& grid = overlaidLevel();
        const MapViewMarks marks = middleMarks();
        for (auto _ : state) {
          drawMapView(screen, atlas, grid, marks);
          benchmark::ClobberMemory();
        }
        state.counters["bytes"] = static_cast<double>(mapViewBytes());
      },
      "memcpy of the map view's " + std::to_string(mapViewBytes()) + " bytes",
      [](benchmark::State& state) { memcpyBaseline(state, mapViewBytes()); }, Goal::ratioAtMost(4));

  // The busiest view of the sample level; the mini-map and the links overlay, which run beside
  // the map view's redraw, are each held to it too.
  const auto drawSampleView = [](benchmark::State& state) {
    Screen screen;
    const TileAtlas& atlas = resourceAtlas();
    const SampleView& view = busiestSampleView();
    for (auto _ : state) {
      drawMapView(screen, atlas, *view.grid, view.marks);
      benchmark::ClobberMemory();
    }
    state.counters["overlaid_cells"] = view.overlaid;
  };
  registerPair(
      "drawMapView (busiest view of sample level 3, markers in view)", drawSampleView,
      "memcpy of the map view's " + std::to_string(mapViewBytes()) + " bytes (sample view)",
      [](benchmark::State& state) { memcpyBaseline(state, mapViewBytes()); }, Goal::ratioAtMost(4));
  registerPair(
      "drawMiniMap of sample level 3 made afresh (256 x 256, a pixel per 2 x 2 cells, links)",
      [](benchmark::State& state) {
        Screen screen;
        const SampleView& view = busiestSampleView();
        const MiniMapColours colours = miniMapColours(resourceAtlas(), screen.palette());
        for (auto _ : state) {
          drawMiniMap(screen, *view.grid, colours, {view.marks.ezoneX, view.marks.ezoneY, true});
          benchmark::ClobberMemory();
        }
      },
      "drawMapView of its busiest view", drawSampleView, Goal::none());
  // After a scroll the mini-map puts its kept picture back and draws the view's outline (and the
  // links, when shown) over it.
  const auto miniMapAfterScroll = [](bool links) {
    return [links](benchmark::State& state) {
      Screen screen;
      const SampleView& view = busiestSampleView();
      const MiniMapColours colours = miniMapColours(resourceAtlas(), screen.palette());
      const MiniMapPicture picture = miniMapPicture(*view.grid, colours);
      for (auto _ : state) {
        drawMiniMap(screen, *view.grid, picture, colours,
                    {view.marks.ezoneX, view.marks.ezoneY, links});
        benchmark::ClobberMemory();
      }
    };
  };
  registerPair("mini-map redraw after a scroll of sample level 3 (its picture kept)",
               miniMapAfterScroll(false), "drawMapView of its busiest view", drawSampleView,
               Goal::ratioAtMost(1));
  registerPair("mini-map redraw after a scroll of sample level 3 (its picture kept, links shown)",
               miniMapAfterScroll(true), "drawMapView of its busiest view", drawSampleView,
               Goal::none());
  registerPair(
      "door links over the map view of sample level 3 (its 16 doors)",
      [](benchmark::State& state) {
        Screen screen;
        const SampleView& view = busiestSampleView();
        const CellPlacement placement{view.marks.ezoneX, view.marks.ezoneY, layout::mapCellOriginX,
                                      layout::mapCellOriginY, kTileSize};
        const PixelRect cells{layout::mapCellsArea.left, layout::mapCellsArea.top,
                              layout::mapCellsArea.right - 1, layout::mapCellsArea.bottom - 1};
        // The editor lists the doors with the mini-map's picture, once a change of the level.
        const MiniMapPicture picture =
            miniMapPicture(*view.grid, miniMapColours(resourceAtlas(), screen.palette()));
        for (auto _ : state) {
          drawDoorLinks(screen, *view.grid, picture.doors, placement, cells, 13);
          benchmark::ClobberMemory();
        }
      },
      "drawMapView of its busiest view", drawSampleView, Goal::none());

  registerPair(
      "drawTileSelector",
      [](benchmark::State& state) {
        Screen screen;
        const TileAtlas& atlas = resourceAtlas();
        int first = 0;
        for (auto _ : state) {
          drawTileSelector(screen, atlas, first);
          first = first == 0 ? layout::selectorFirstLimit : 0;
          benchmark::ClobberMemory();
        }
        state.counters["bytes"] = static_cast<double>(tileSelectorBytes());
      },
      "memcpy of the selector's " + std::to_string(tileSelectorBytes()) + " bytes",
      [](benchmark::State& state) { memcpyBaseline(state, tileSelectorBytes()); }, Goal::none());

  registerPair(
      "buildTileAtlas (897 tiles, with its display)",
      [](benchmark::State& state) {
        const ImageBlock& sheet = resourceTileSheet();
        HeadlessPlatform platform;
        platform.openScreen(kScreenWidth, kScreenHeight, 8);
        auto atlas = std::make_unique<TileAtlas>();
        for (auto _ : state) {
          buildTileAtlas(platform.screen(), *atlas, sheet.bytes(),
                         [&platform] { platform.present(); });
          benchmark::ClobberMemory();
        }
      },
      "setPixel of the sheet's " + std::to_string(kSheetPixels) + " pixels",
      [](benchmark::State& state) {
        // The cutting copies the sheet to the window pixel by pixel; this is that copy alone.
        const ImageBlock& sheet = resourceTileSheet();
        Screen screen;
        for (auto _ : state) {
          const uint8_t* next = sheet.bytes().data() + kBlockHeaderBytes;
          for (int strip = 0; strip < kSheetTileRows; ++strip) {
            for (int y = 1; y <= kTileSize; ++y) {
              for (int x = 1; x <= kTileSheetWidth; ++x) screen.setPixel(x, y, *next++);
            }
          }
          benchmark::ClobberMemory();
        }
      },
      Goal::none());
}

}  // namespace brimstack::bench
