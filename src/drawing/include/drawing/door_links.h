// The links overlay: a line from the centre of every door cell to the centre of its exit cell,
// drawn the same way on the editor's screen, its mini-map and the level tool's pictures.
#ifndef BRIMSTACK_DRAWING_DOOR_LINKS_H
#define BRIMSTACK_DRAWING_DOOR_LINKS_H

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "level/cell_address.h"
#include "level/level_grid.h"
#include "platform/screen.h"

namespace brimstack {

// A rectangle of pixels, edges included.
struct PixelRect {
  int left = 0;
  int top = 0;
  int right = -1;
  int bottom = -1;
  constexpr bool contains(int x, int y) const {
    return x >= left && x <= right && y >= top && y <= bottom;
  }
};

// i * delta / steps, rounded to the nearest whole number (halves away from minus infinity).
constexpr int roundedStep(int i, int delta, int steps) {
  const int64_t twice = 2 * int64_t{i} * delta + steps;
  const int64_t divisor = 2 * int64_t{steps};
  return static_cast<int>(twice >= 0 ? twice / divisor : -((-twice + divisor - 1) / divisor));
}

// Calls plot(x, y) for every pixel of the line from (x1, y1) to (x2, y2) that lies inside clip:
// one pixel for each step along the longer axis, the other coordinate rounded to the nearest.
// The pixels are the whole line's, whatever the clip: a line that leaves the rectangle runs to
// its edge exactly as it would have been drawn on a larger picture. Only the steps whose longer
// coordinate lies within the clip are walked, so a long line costs what its visible part does.
template <typename Plot>
void forEachLinePixel(int x1, int y1, int x2, int y2, const PixelRect& clip, Plot&& plot) {
  // A line whose bounding box misses the clip has no pixel in it.
  if (std::max(x1, x2) < clip.left || std::min(x1, x2) > clip.right ||
      std::max(y1, y2) < clip.top || std::min(y1, y2) > clip.bottom) {
    return;
  }
  const int dx = x2 - x1;
  const int dy = y2 - y1;
  const int steps = std::max(std::abs(dx), std::abs(dy));
  if (steps == 0) {
    plot(x1, y1);  // inside the clip, by the test above
    return;
  }
  int first = 0;
  int last = steps;
  const auto keepWithin = [&](int start, int delta, int low, int high) {
    if (delta > 0) {
      first = std::max(first, low - start);
      last = std::min(last, high - start);
    } else {
      first = std::max(first, start - high);
      last = std::min(last, start - low);
    }
  };
  if (std::abs(dx) >= std::abs(dy)) {
    keepWithin(x1, dx, clip.left, clip.right);
  } else {
    keepWithin(y1, dy, clip.top, clip.bottom);
  }
  for (int i = first; i <= last; ++i) {
    const int x = x1 + roundedStep(i, dx, steps);
    const int y = y1 + roundedStep(i, dy, steps);
    if (clip.contains(x, y)) plot(x, y);
  }
}

// Where a picture shows a level: cell (firstH, firstV) has its top-left pixel at (originX,
// originY) and every cell is cellPixels a side.
struct CellPlacement {
  int firstH = 1;
  int firstV = 1;
  int originX = 0;
  int originY = 0;
  int cellPixels = 16;
  int centreX(int h) const { return originX + (h - firstH) * cellPixels + cellPixels / 2; }
  int centreY(int v) const { return originY + (v - firstV) * cellPixels + cellPixels / 2; }
};

// The palette entry nearest the colour (the lowest of equally near ones, so that every picture of
// a palette agrees).
uint8_t nearestPaletteEntry(const Palette& palette, int red, int green, int blue);

// The same, among the entries `allowed` marks only (entry 0 when it marks none).
uint8_t nearestPaletteEntryAmong(const Palette& palette, const std::bitset<256>& allowed, int red,
                                 int green, int blue);

// The palette entry the links are drawn in: the one nearest a full magenta, which no tile of our
// sheet is drawn in.
uint8_t doorLinkColour(const Palette& palette);

// Draws onto the screen, in colour, the link of each door listed (the level's doors, as the
// caller keeps them), placed as `placement` says and clipped to `clip`.
void drawDoorLinks(Screen& screen, const LevelGrid& grid, std::span<const CellAddress> doors,
                   const CellPlacement& placement, const PixelRect& clip, uint8_t colour);

}  // namespace brimstack

#endif
