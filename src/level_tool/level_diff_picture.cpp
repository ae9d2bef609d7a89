// The diff picture: render's own row drawing, then, band by band, each cell's square either
// outlined (it changed) or mapped through the dimmed entries (it did not).
#include "level_tool/level_diff_picture.h"

#include <algorithm>
#include <bitset>
#include <memory>

#include "drawing/door_links.h"
#include "level_tool/level_diff.h"
#include "level_tool/level_render.h"

namespace brimstack {

// Collects the palette entries the tile images draw with, so that the outline can take one no tile
// uses, then maps each of the 256 entries to a duller one.
DiffColours diffPictureColours(const TileAtlas& atlas, const Palette& palette) {
  std::bitset<256> used;
  const TileImages images(atlas);
  for (int tile = 0; tile < kRealTiles; ++tile) {
    const std::span<const uint8_t> image = images[tile];
    // An image shorter than a full tile adds nothing to the used set.
    if (image.size() < size_t(kTileImageBytes)) continue;
    for (const uint8_t index : image.subspan(4)) used.set(index);
  }
  DiffColours colours;
  // The unused entry nearest to magenta wins; with all 256 in use there is none to choose from, so
  // the door link colour serves.
  colours.outline =
      used.all() ? doorLinkColour(palette) : nearestPaletteEntryAmong(palette, ~used, 255, 0, 255);
  std::bitset<256> dimmable;
  dimmable.set();
  // Without this a dimmed pixel could land on the outline's entry and look like part of a ring.
  dimmable.reset(colours.outline);
  constexpr int kGrey = 40;
  for (size_t i = 0; i < 256; ++i) {
    const Rgb& c = palette[i];
    // Each channel moves two thirds of the way to 40: 255 becomes 111 and 0 becomes 26.
    colours.dimmed[i] =
        nearestPaletteEntryAmong(palette, dimmable, (c.red + 2 * kGrey) / 3,
                                 (c.green + 2 * kGrey) / 3, (c.blue + 2 * kGrey) / 3);
  }
  return colours;
}

PngBytes renderDiffPng(const LevelGrid& from, const LevelGrid& to, const TileAtlas& atlas,
                       const Palette& palette, int scale, const BandWork& work) {
  if (to.mapH <= 0 || to.mapV <= 0 || scale < 1) return {{}, "the picture's size is wrong"};
  const DiffColours colours = diffPictureColours(atlas, palette);
  const int cellPixels = kTileSize * scale;
  const int ring = diffOutlineWidth(scale);
  // Bands are whole cell rows high, which the row arithmetic in the drawing below depends on.
  const BandedPicture picture{to.mapH * cellPixels, to.mapV * cellPixels,
                              levelBandCellRows(to.mapH, scale) * cellPixels};
  const NewRowDrawing newLevelDrawing =
      levelRowDrawing(to, atlas, true, scale, std::nullopt, std::span<const LevelDoor>());
  const NewRowDrawing newDrawing = [&]() -> DrawRows {
    DrawRows drawLevel = newLevelDrawing();
    // drawLevel is copied because it is local to the outer lambda; the rest is held by reference
    // and lives until the encoding returns.
    return [&, drawLevel](int firstRow, int rowCount, uint8_t* pixels, size_t stride) {
      drawLevel(firstRow, rowCount, pixels, stride);
      // With cells of 32 pixels, a band starting at pixel row 320 starts at V 11.
      const int firstV = 1 + firstRow / cellPixels;
      for (int j = 0; j < rowCount / cellPixels; ++j) {
        uint8_t* top = pixels + size_t(j) * size_t(cellPixels) * stride;
        for (int h = 1; h <= to.mapH; ++h) {
          uint8_t* square = top + size_t(h - 1) * size_t(cellPixels);
          // Cells that only the new level has count as changed; cells that only the old one has
          // get no square, as the picture has the new level's size.
          const bool changed = cellChanged(from, to, h, firstV + j);
          for (int y = 0; y < cellPixels; ++y) {
            uint8_t* row = square + size_t(y) * stride;
            if (!changed) {
              for (int x = 0; x < cellPixels; ++x) row[x] = colours.dimmed[row[x]];
            } else if (y < ring || y >= cellPixels - ring) {
              std::fill_n(row, cellPixels, colours.outline);
            } else {
              // Between the top and bottom bars only the two sides are painted, so a changed cell
              // keeps its full colours inside the ring.
              std::fill_n(row, ring, colours.outline);
              std::fill_n(row + cellPixels - ring, ring, colours.outline);
            }
          }
        }
      }
    };
  };
  return encodePngIndexedInBands(picture, palette, newDrawing, work);
}

}  // namespace brimstack
