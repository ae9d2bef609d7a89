// A tile sheet made in memory for the drawing tests: every tile differs from every other, and
// every tile has pixels of colour 0, so the pixels on the screen tell which tile was drawn where
// and whether it was drawn transparent.
#ifndef BRIMSTACK_TEST_SUPPORT_SYNTHETIC_SHEET_H
#define BRIMSTACK_TEST_SUPPORT_SYNTHETIC_SHEET_H

#include <array>
#include <cstdint>
#include <memory>

#include "drawing/tile_atlas.h"
#include "platform/image_block.h"
#include "platform/screen.h"

namespace brimstack::synthetic {

using TilePixels = std::array<uint8_t, kTileSize * kTileSize>;  // row by row

// Pixel (px, py) of tile n. The first two pixels spell out n; a diagonal pattern of holes is
// colour 0; the rest is never 0.
inline uint8_t syntheticPixel(int n, int px, int py) {
  if (py == 0 && px == 0) return static_cast<uint8_t>(1 + n % 255);
  if (py == 0 && px == 1) return static_cast<uint8_t>(1 + n / 255);
  if ((px + py) % 4 == 3) return 0;
  return static_cast<uint8_t>(1 + (n * 31 + px * 7 + py * 13) % 255);
}

// The pixel at (x, y) of a sheet 208 pixels wide with tiles numbered 13 to a row.
inline uint8_t syntheticSheetPixel(int x, int y) {
  return syntheticPixel(kSheetColumns * (y / kTileSize) + x / kTileSize, x % kTileSize,
                        y % kTileSize);
}

// The sheet as loadResourceBitmap leaves it: a 208-wide block of depth 0 in a block of the tile
// sheet's capacity.
inline ImageBlock makeSyntheticSheet(int rows = kTileSize * kSheetTileRows) {
  ImageBlock sheet(kTileSheetBytes);
  writeBlockHeader(sheet.bytes(), kTileSheetWidth, rows, kDepthLoaded);
  uint8_t* to = sheet.bytes().data() + kBlockHeaderBytes;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < kTileSheetWidth; ++x) *to++ = syntheticSheetPixel(x, y);
  }
  return sheet;
}

// The atlas cut from the synthetic sheet, built once per test program (read only).
inline const TileAtlas& syntheticAtlas() {
  static const TileAtlas atlas = [] {
    TileAtlas built;
    auto screen = std::make_unique<Screen>();
    const ImageBlock sheet = makeSyntheticSheet();
    buildTileAtlas(*screen, built, sheet.bytes());
    return built;
  }();
  return atlas;
}

inline TilePixels tilePixels(int n) {
  TilePixels pixels{};
  for (int py = 0; py < kTileSize; ++py) {
    for (int px = 0; px < kTileSize; ++px) pixels[py * kTileSize + px] = syntheticPixel(n, px, py);
  }
  return pixels;
}

// Drawing a tile over what is there, as putBlock does in each mode.
inline TilePixels layered(TilePixels under, int n, DrawMode mode) {
  const TilePixels over = tilePixels(n);
  for (size_t i = 0; i < under.size(); ++i) {
    if (mode == DrawMode::Opaque) under[i] = over[i];
    if (mode == DrawMode::Transparent && over[i] != 0) under[i] = over[i];
    if (mode == DrawMode::Xor) under[i] = static_cast<uint8_t>(under[i] ^ over[i]);
  }
  return under;
}

// The 16 x 16 square of the screen with its top-left pixel at (x, y).
inline TilePixels screenSquare(const Screen& screen, int x, int y) {
  TilePixels pixels{};
  for (int py = 0; py < kTileSize; ++py) {
    for (int px = 0; px < kTileSize; ++px)
      pixels[py * kTileSize + px] = screen.pixel(x + px, y + py);
  }
  return pixels;
}

inline bool showsTile(const Screen& screen, int n, int x, int y) {
  return screenSquare(screen, x, y) == tilePixels(n);
}

}  // namespace brimstack::synthetic

#endif
