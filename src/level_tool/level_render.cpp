// Rendering a level: each chunk of cells is drawn on a scratch screen a row at a time with the map
// view's cell drawing, and copied into the picture, scaled up by whole pixels.
#include "level_tool/level_render.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "drawing/map_view.h"
#include "level/file_io.h"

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

LevelPicture renderLevel(const LevelGrid& grid, const TileAtlas& atlas, bool withObjects,
                         int scale) {
  LevelPicture picture;
  if (grid.mapH <= 0 || grid.mapV <= 0 || scale < 1) return picture;
  const int cellPixels = kTileSize * scale;
  picture.width = grid.mapH * cellPixels;
  picture.height = grid.mapV * cellPixels;
  picture.pixels.assign(size_t(picture.width) * size_t(picture.height), 0);

  Screen screen;
  std::vector<uint8_t> row;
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
      // Each screen row becomes `scale` picture rows of `scale`-wide pixels; at scale 1 it is
      // copied straight into the picture.
      const int width = columns * kTileSize;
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
