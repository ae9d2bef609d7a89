// The whole level as one picture: the tile sheet cut into the editor's tile atlas without a
// display, and every cell drawn by the map view's own cell drawing, in chunks of the screen.
#ifndef BRIMSTACK_LEVEL_TOOL_LEVEL_RENDER_H
#define BRIMSTACK_LEVEL_TOOL_LEVEL_RENDER_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "drawing/tile_atlas.h"
#include "level/level_doors.h"
#include "level/level_grid.h"
#include "level_tool/png_bands.h"
#include "level_tool/png_writer.h"
#include "platform/bitmap.h"
#include "platform/image_block.h"
#include "platform/screen.h"

namespace brimstack {

// The tile sheet in a block of the editor's capacity, and the palette its colour table leaves
// over the default one.
struct TileSheet {
  ImageBlock block = ImageBlock(kTileSheetBytes);
  Palette palette = defaultPalette();
};

enum class SheetLoad {
  Loaded,
  Missing,   // no file there
  Refused,   // not a BMP the editor loads, or too large for the sheet's block
  NoPixels,  // a BMP of more than 8 bits per pixel
};

// Loads a tile sheet from a plain file path, as the editor loads BKResources\RVLTILES.bmp.
SheetLoad loadTileSheet(const std::string& path, TileSheet& sheet);

// The sheet file for a --resources argument: the folder itself when it holds RVLTILES.bmp,
// else its BKResources folder; an empty argument means ./BKResources.
std::string tileSheetPath(const std::string& resourcesArg);

// The bitmaps the editor loads from its BKResources folder, the tile sheet first.
inline constexpr const char* kResourceBitmaps[] = {"RVLTILES.bmp", "BTN_BlankV.bmp",
                                                   "BTN_BlankH.bmp", "House_Exit.bmp"};

// Each of kResourceBitmaps in the folder of tileSheetPath(resourcesArg), in that order.
std::vector<std::string> resourceBitmapPaths(const std::string& resourcesArg);

// Cuts the sheet into the atlas exactly as the editor's start-up does, on a headless screen.
void cutTileAtlas(const TileSheet& sheet, TileAtlas& atlas);

// Pictures larger than this are refused: 16384 x 16384, a 256 x 256 level at scale 4.
constexpr size_t kMaxPicturePixels = size_t(1) << 28;
constexpr int kMaxScale = 8;

struct LevelPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // palette indices, top row first
};

// Cells 1..mapH by 1..mapV, each 16 * scale pixels square; without objects every cell shows its
// tile alone. With a link colour, every door's link is drawn over the cells in it, at scale 1
// before the scaling, so the lines are `scale` pixels thick. The caller keeps the picture within
// kMaxPicturePixels.
LevelPicture renderLevel(const LevelGrid& grid, const TileAtlas& atlas, bool withObjects, int scale,
                         std::optional<uint8_t> linkColour = std::nullopt);

// The level within maxSide x maxSide pixels, as a file manager's thumbnail wants it: every cell
// k x k pixels, k the largest whole number up to 16 that fits, each pixel sampled from the middle
// of its part of the cell's 16 x 16 picture; when not even one pixel a cell fits, one pixel for
// each of evenly spread cells, the longest side maxSide.
LevelPicture renderLevelWithin(const LevelGrid& grid, const TileAtlas& atlas, bool withObjects,
                               int maxSide, std::optional<uint8_t> linkColour = std::nullopt);

// The cell rows in each band of renderLevelPng's picture: whole rows of about 256 KiB, by the
// picture's size alone.
int levelBandCellRows(int mapH, int scale);

// Draws whole cell rows of renderLevel's picture for the banded writer, each drawing with a
// scratch screen of its own; grid, atlas and doors (the links' doors, when a link colour is
// given) must outlive the drawings. Other pictures of the level build on it.
NewRowDrawing levelRowDrawing(const LevelGrid& grid, const TileAtlas& atlas, bool withObjects,
                              int scale, std::optional<uint8_t> linkColour,
                              std::span<const LevelDoor> doors);

// The PNG of renderLevel's picture, in the palette given, drawn and compressed in bands of
// levelBandCellRows cell rows on as many threads as the work allows; its bytes are the same
// whatever the number of threads.
PngBytes renderLevelPng(const LevelGrid& grid, const TileAtlas& atlas, std::span<const Rgb> palette,
                        bool withObjects, int scale, std::optional<uint8_t> linkColour,
                        const BandWork& work = {});

// The same PNG written to the level tool's output (writeOutputFileFrom) as its bands are
// finished, so that only the bands in flight are in memory, never the file: a file is put in
// place only once whole, and a render that fails leaves the old one.
WriteOutcome writeLevelPng(const std::string& path, const LevelGrid& grid, const TileAtlas& atlas,
                           std::span<const Rgb> palette, bool withObjects, int scale,
                           std::optional<uint8_t> linkColour, const BandWork& work = {});

}  // namespace brimstack

#endif
