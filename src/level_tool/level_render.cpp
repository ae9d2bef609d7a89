// Rendering a level: each chunk of cells is drawn on a scratch screen with the map view's cell
// drawing and copied into the picture, scaled up by whole pixels; the PNG is drawn and
// compressed in bands of whole cell rows, never whole in memory.
#include "level_tool/level_render.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "drawing/door_links.h"
#include "drawing/map_view.h"
#include "files/file_io.h"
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
  const std::filesystem::path folder =
      resourcesArg.empty() ? std::filesystem::path("BKResources") : pathFromUtf8(resourcesArg);
  std::error_code ignored;
  if (!resourcesArg.empty() && !std::filesystem::exists(folder / "RVLTILES.bmp", ignored)) {
    return utf8Path(folder / "BKResources" / "RVLTILES.bmp");
  }
  return utf8Path(folder / "RVLTILES.bmp");
}

std::vector<std::string> resourceBitmapPaths(const std::string& resourcesArg) {
  const std::filesystem::path folder = pathFromUtf8(tileSheetPath(resourcesArg)).parent_path();
  std::vector<std::string> paths;
  for (const char* name : kResourceBitmaps) paths.push_back(utf8Path(folder / name));
  return paths;
}

void cutTileAtlas(const TileSheet& sheet, TileAtlas& atlas) {
  // The cutting needs a screen to cut on; nobody sees this one.
  auto screen = std::make_unique<Screen>();
  buildTileAtlas(*screen, atlas, sheet.block.bytes());
}

namespace {

// A band is this many raw bytes or the next whole cell row: large enough that a band's fresh
// start costs the file little, small enough that every core gets several.
constexpr size_t kBandTargetBytes = size_t(256) << 10;

// Draws whole cell rows of the level's picture. Each holds a scratch screen of its own, so each
// thread drawing bands has one.
class CellRowDrawing {
 public:
  CellRowDrawing(const LevelGrid& grid, const TileAtlas& atlas, bool withObjects, int scale,
                 std::optional<uint8_t> linkColour, std::span<const LevelDoor> doors)
      : grid_(grid),
        atlas_(atlas),
        withObjects_(withObjects),
        scale_(scale),
        linkColour_(linkColour),
        doors_(doors),
        screen_(std::make_unique<Screen>()),
        cells_(size_t(kChunkColumns) * kChunkRows) {}

  // The picture rows of cell rows firstV .. firstV + count - 1, row i at pixels + i * stride.
  void draw(int firstV, int count, uint8_t* pixels, size_t stride) {
    for (int chunkV = firstV; chunkV < firstV + count; chunkV += kChunkRows) {
      const int rows = std::min(kChunkRows, firstV + count - chunkV);
      for (int firstH = 1; firstH <= grid_.mapH; firstH += kChunkColumns) {
        const int columns = std::min(kChunkColumns, grid_.mapH - firstH + 1);
        drawChunk(firstH, chunkV, columns, rows);
        copyChunk(firstH, columns, rows,
                  pixels + size_t(chunkV - firstV) * size_t(kTileSize * scale_) * stride, stride);
      }
    }
  }

 private:
  void drawChunk(int firstH, int firstV, int columns, int rows) {
    Screen& screen = *screen_;
    for (int j = 0; j < rows; ++j) {
      for (int i = 0; i < columns; ++i) {
        const int h = firstH + i;
        const int v = firstV + j;
        cells_[size_t(j) * size_t(columns) + size_t(i)] = {
            grid_.tilePlane[h][v], withObjects_ ? grid_.objectPlane[h][v] : kNoObject};
      }
    }
    drawMapCells(screen, atlas_, std::span(cells_).first(size_t(rows) * size_t(columns)), columns,
                 0, 0);
    if (!linkColour_) return;
    // Every link crossing the chunk, placed as in the whole level's picture and cut to the
    // chunk's cells, before the scaling: the chunks put together draw each line once, whole,
    // as the level's scale-1 drawing has it. The doors are listed once rather than found
    // again in every chunk, and a line whose box misses the chunk is not traced at all.
    const CellPlacement placement{firstH, firstV, 0, 0, kTileSize};
    const PixelRect clip{0, 0, columns * kTileSize - 1, rows * kTileSize - 1};
    for (const LevelDoor& door : doors_) {
      const int x1 = placement.centreX(door.door.h);
      const int y1 = placement.centreY(door.door.v);
      const int x2 = placement.centreX(door.exit.h);
      const int y2 = placement.centreY(door.exit.v);
      if (std::max(x1, x2) < clip.left || std::min(x1, x2) > clip.right ||
          std::max(y1, y2) < clip.top || std::min(y1, y2) > clip.bottom) {
        continue;
      }
      forEachLinePixel(x1, y1, x2, y2, clip,
                       [&](int x, int y) { screen.setPixel(x, y, *linkColour_); });
    }
  }

  // Each screen row becomes `scale` picture rows of `scale`-wide pixels; at scale 1 it is
  // copied straight into the picture.
  void copyChunk(int firstH, int columns, int rows, uint8_t* top, size_t stride) {
    const int width = columns * kTileSize;
    const size_t left = size_t(firstH - 1) * size_t(kTileSize * scale_);
    for (int y = 0; y < rows * kTileSize; ++y) {
      const auto screenRow = screen_->pixels().subspan(size_t(y) * kScreenWidth, size_t(width));
      uint8_t* first = top + size_t(y) * size_t(scale_) * stride + left;
      if (scale_ == 1) {
        std::copy(screenRow.begin(), screenRow.end(), first);
        continue;
      }
      for (int x = 0; x < width; ++x) {
        std::fill_n(first + std::ptrdiff_t(x) * scale_, scale_, screenRow[size_t(x)]);
      }
      for (int copy = 1; copy < scale_; ++copy) {
        std::copy(first, first + std::ptrdiff_t(width) * scale_, first + size_t(copy) * stride);
      }
    }
  }

  const LevelGrid& grid_;
  const TileAtlas& atlas_;
  bool withObjects_;
  int scale_;
  std::optional<uint8_t> linkColour_;
  std::span<const LevelDoor> doors_;
  std::unique_ptr<Screen> screen_;
  std::vector<MapCellContent> cells_;
};

}  // namespace

LevelPicture renderLevel(const LevelGrid& grid, const TileAtlas& atlas, bool withObjects, int scale,
                         std::optional<uint8_t> linkColour) {
  LevelPicture picture;
  if (grid.mapH <= 0 || grid.mapV <= 0 || scale < 1) return picture;
  picture.width = grid.mapH * kTileSize * scale;
  picture.height = grid.mapV * kTileSize * scale;
  picture.pixels.assign(size_t(picture.width) * size_t(picture.height), 0);
  const std::vector<LevelDoor> doors = linkColour ? doorsOf(grid) : std::vector<LevelDoor>{};
  CellRowDrawing(grid, atlas, withObjects, scale, linkColour, doors)
      .draw(1, grid.mapV, picture.pixels.data(), size_t(picture.width));
  return picture;
}

LevelPicture renderLevelWithin(const LevelGrid& grid, const TileAtlas& atlas, bool withObjects,
                               int maxSide, std::optional<uint8_t> linkColour) {
  LevelPicture picture;
  if (grid.mapH <= 0 || grid.mapV <= 0 || maxSide < 1) return picture;
  const LevelPicture full = renderLevel(grid, atlas, withObjects, 1, linkColour);
  const int longest = std::max(grid.mapH, grid.mapV);
  const int cellPixels = std::min(kTileSize, maxSide / longest);
  // The full picture's pixel that shows the picture's pixel `at` of `length` along a side of
  // `cells` cells.
  const auto source = [&](int at, int length, int cells) {
    if (cellPixels == 0) return (at * cells / length) * kTileSize + kTileSize / 2;
    const int within = at % cellPixels;
    return (at / cellPixels) * kTileSize + (2 * within + 1) * kTileSize / (2 * cellPixels);
  };
  const auto sideOf = [&](int cells) {
    return cellPixels > 0 ? cells * cellPixels : std::max(1, cells * maxSide / longest);
  };
  picture.width = sideOf(grid.mapH);
  picture.height = sideOf(grid.mapV);
  picture.pixels.resize(size_t(picture.width) * size_t(picture.height));
  std::vector<int> columns(size_t(picture.width));
  for (int x = 0; x < picture.width; ++x) columns[size_t(x)] = source(x, picture.width, grid.mapH);
  for (int y = 0; y < picture.height; ++y) {
    const uint8_t* row =
        &full.pixels[size_t(source(y, picture.height, grid.mapV)) * size_t(full.width)];
    uint8_t* out = &picture.pixels[size_t(y) * size_t(picture.width)];
    for (int x = 0; x < picture.width; ++x) out[x] = row[columns[size_t(x)]];
  }
  return picture;
}

int levelBandCellRows(int mapH, int scale) {
  const int cellPixels = kTileSize * scale;
  const size_t cellRow = bandBytes(mapH * cellPixels, cellPixels);
  return int(std::clamp<size_t>(kBandTargetBytes / cellRow, 1, kPlaneSize));
}

NewRowDrawing levelRowDrawing(const LevelGrid& grid, const TileAtlas& atlas, bool withObjects,
                              int scale, std::optional<uint8_t> linkColour,
                              std::span<const LevelDoor> doors) {
  return [&grid, &atlas, withObjects, scale, linkColour, doors]() -> DrawRows {
    const int cellPixels = kTileSize * scale;
    auto drawing =
        std::make_shared<CellRowDrawing>(grid, atlas, withObjects, scale, linkColour, doors);
    return [drawing, cellPixels](int firstRow, int rowCount, uint8_t* pixels, size_t stride) {
      drawing->draw(1 + firstRow / cellPixels, rowCount / cellPixels, pixels, stride);
    };
  };
}

namespace {

// renderLevelPng's picture handed to the sink band by band.
std::string sendLevelPng(const LevelGrid& grid, const TileAtlas& atlas,
                         std::span<const Rgb> palette, bool withObjects, int scale,
                         std::optional<uint8_t> linkColour, const BandWork& work,
                         const ByteSink& sink) {
  if (grid.mapH <= 0 || grid.mapV <= 0 || scale < 1) return "the picture's size is wrong";
  const int cellPixels = kTileSize * scale;
  const BandedPicture picture{grid.mapH * cellPixels, grid.mapV * cellPixels,
                              levelBandCellRows(grid.mapH, scale) * cellPixels};
  const std::vector<LevelDoor> doors = linkColour ? doorsOf(grid) : std::vector<LevelDoor>{};
  return writePngIndexedInBands(picture, palette,
                                levelRowDrawing(grid, atlas, withObjects, scale, linkColour, doors),
                                sink, work);
}

}  // namespace

PngBytes renderLevelPng(const LevelGrid& grid, const TileAtlas& atlas, std::span<const Rgb> palette,
                        bool withObjects, int scale, std::optional<uint8_t> linkColour,
                        const BandWork& work) {
  PngBytes result;
  result.error = sendLevelPng(grid, atlas, palette, withObjects, scale, linkColour, work,
                              [&result](std::span<const uint8_t> piece) {
                                result.bytes.insert(result.bytes.end(), piece.begin(), piece.end());
                                return true;
                              });
  if (!result.error.empty()) result.bytes.clear();
  return result;
}

WriteOutcome writeLevelPng(const std::string& path, const LevelGrid& grid, const TileAtlas& atlas,
                           std::span<const Rgb> palette, bool withObjects, int scale,
                           std::optional<uint8_t> linkColour, const BandWork& work) {
  return writeOutputFileFrom(path, [&](const ByteSink& sink) {
    return sendLevelPng(grid, atlas, palette, withObjects, scale, linkColour, work, sink);
  });
}

}  // namespace brimstack
