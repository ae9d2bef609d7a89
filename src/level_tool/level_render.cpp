// Rendering a level: each chunk of cells is drawn on a scratch screen a row at a time with the map
// view's cell drawing, and copied into the picture, scaled up by whole pixels.
#include "level_tool/level_render.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "drawing/door_links.h"
#include "drawing/map_view.h"
#include "level/file_io.h"
#include "level/level_doors.h"

namespace brimstack {

namespace {

// A sheet file is at most a header, a 1 KiB colour table and 2,047 padded rows; anything much
// larger is not one.
constexpr size_t kSheetFileLimit = size_t(4) << 20;

// As many whole cells as the screen holds.
constexpr int kChunkColumns = kScreenWidth / kTileSize;
constexpr int kChunkRows = kScreenHeight / kTileSize;

}  // namespace

SheetLoad loadTileSheet(const std::string& path, TileSheet& sheet) {
  const FileStart file = readFileStart(path, kSheetFileLimit + 1);
  if (file.outcome == ReadOutcome::Missing) return SheetLoad::Missing;
  if (file.outcome != ReadOutcome::Read || file.bytes.size() > kSheetFileLimit) {
    return SheetLoad::Refused;
  }
  switch (loadBitmapBytes(file.bytes, sheet.block.bytes(), sheet.palette)) {
    case BitmapResult::Loaded:
      return SheetLoad::Loaded;
    case BitmapResult::NoPixels:
      return SheetLoad::NoPixels;
    case BitmapResult::Refused:
      break;
  }
  return SheetLoad::Refused;
}

std::string tileSheetPath(const std::string& resourcesArg) {
  const std::filesystem::path folder = resourcesArg.empty() ? "BKResources" : resourcesArg;
  std::error_code ignored;
  if (!resourcesArg.empty() && !std::filesystem::exists(folder / "RVLTILES.bmp", ignored)) {
    return (folder / "BKResources" / "RVLTILES.bmp").string();
  }
  return (folder / "RVLTILES.bmp").string();
}

std::vector<std::string> resourceBitmapPaths(const std::string& resourcesArg) {
  const std::filesystem::path folder =
      std::filesystem::path(tileSheetPath(resourcesArg)).parent_path();
  std::vector<std::string> paths;
  for (const char* name : kResourceBitmaps) paths.push_back((folder / name).string());
  return paths;
}

void cutTileAtlas(const TileSheet& sheet, TileAtlas& atlas) {
  // The cutting needs a screen to cut on; nobody sees this one.
  auto screen = std::make_unique<Screen>();
  buildTileAtlas(*screen, atlas, sheet.block.bytes());
}

LevelPicture renderLevel(const LevelGrid& grid, const TileAtlas& atlas, bool withObjects, int scale,
                         std::optional<uint8_t> linkColour) {
  LevelPicture picture;
  if (grid.mapH <= 0 || grid.mapV <= 0 || scale < 1) return picture;
  const int cellPixels = kTileSize * scale;
  picture.width = grid.mapH * cellPixels;
  picture.height = grid.mapV * cellPixels;
  picture.pixels.assign(size_t(picture.width) * size_t(picture.height), 0);

  Screen screen;
  std::vector<uint8_t> row;
  const std::vector<LevelDoor> doors = linkColour ? doorsOf(grid) : std::vector<LevelDoor>{};
  std::vector<MapCellContent> cells(size_t(kChunkColumns) * kChunkRows);
  for (int firstV = 1; firstV <= grid.mapV; firstV += kChunkRows) {
    const int rows = std::min(kChunkRows, grid.mapV - firstV + 1);
    for (int firstH = 1; firstH <= grid.mapH; firstH += kChunkColumns) {
      const int columns = std::min(kChunkColumns, grid.mapH - firstH + 1);
      for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
          const int h = firstH + i;
          const int v = firstV + j;
          cells[size_t(j) * size_t(columns) + size_t(i)] = {
              grid.tilePlane[h][v], withObjects ? grid.objectPlane[h][v] : kNoObject};
        }
      }
      drawMapCells(screen, atlas, std::span(cells).first(size_t(rows) * size_t(columns)), columns,
                   0, 0);
      const int width = columns * kTileSize;
      if (linkColour) {
        // Every link crossing the chunk, placed as in the whole level's picture and cut to the
        // chunk's cells, before the scaling: the chunks put together draw each line once, whole,
        // as the level's scale-1 drawing has it. The doors are listed once rather than found
        // again in every chunk, and a line whose box misses the chunk is not traced at all.
        const CellPlacement placement{firstH, firstV, 0, 0, kTileSize};
        const PixelRect clip{0, 0, width - 1, rows * kTileSize - 1};
        for (const LevelDoor& door : doors) {
          const int x1 = placement.centreX(door.door.h);
          const int y1 = placement.centreY(door.door.v);
          const int x2 = placement.centreX(door.exit.h);
          const int y2 = placement.centreY(door.exit.v);
          if (std::max(x1, x2) < clip.left || std::min(x1, x2) > clip.right ||
              std::max(y1, y2) < clip.top || std::min(y1, y2) > clip.bottom) {
            continue;
          }
          forEachLinePixel(x1, y1, x2, y2, clip,
                           [&](int x, int y) { screen.setPixel(x, y, *linkColour); });
        }
      }
      // Each screen row becomes `scale` picture rows of `scale`-wide pixels; at scale 1 it is
      // copied straight into the picture.
      row.resize(size_t(width) * size_t(scale));
      for (int y = 0; y < rows * kTileSize; ++y) {
        const auto screenRow = screen.pixels().subspan(size_t(y) * kScreenWidth, size_t(width));
        const size_t left = size_t(firstH - 1) * size_t(cellPixels);
        const size_t top = size_t(firstV - 1) * size_t(cellPixels) + size_t(y) * size_t(scale);
        const auto pictureRow = [&](int copy) {
          return picture.pixels.begin() +
                 std::ptrdiff_t((top + size_t(copy)) * size_t(picture.width) + left);
        };
        if (scale == 1) {
          std::copy(screenRow.begin(), screenRow.end(), pictureRow(0));
          continue;
        }
        for (int x = 0; x < width; ++x) {
          std::fill_n(row.begin() + std::ptrdiff_t(x) * scale, scale, screenRow[size_t(x)]);
        }
        for (int copy = 0; copy < scale; ++copy)
          std::copy(row.begin(), row.end(), pictureRow(copy));
      }
    }
  }
  return picture;
}

}  // namespace brimstack
