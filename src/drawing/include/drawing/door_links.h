// The links overlay: a line from the centre of every door cell to the centre of its exit cell,
// drawn the same way on the editor's screen, its mini-map and the level tool's pictures.
#ifndef BRIMSTACK_DRAWING_DOOR_LINKS_H
#define BRIMSTACK_DRAWING_DOOR_LINKS_H

#include <algorithm>
#include <cstdint>
#include <cstdlib>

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

// Calls plot(x, y) for every pixel of the line from (x1, y1) to (x2, y2) that lies inside clip.
// The pixels are the whole line's, whatever the clip: a line that leaves the rectangle runs to
// its edge exactly as it would have been drawn on a larger picture.
template <typename Plot>
void forEachLinePixel(int x1, int y1, int x2, int y2, const PixelRect& clip, Plot&& plot) {
  // A line whose bounding box misses the clip has no pixel in it.
  if (std::max(x1, x2) < clip.left || std::min(x1, x2) > clip.right ||
      std::max(y1, y2) < clip.top || std::min(y1, y2) > clip.bottom) {
    return;
  }
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int stepX = x1 < x2 ? 1 : -1;
  const int stepY = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (int x = x1, y = y1;;) {
    if (clip.contains(x, y)) plot(x, y);
    if (x == x2 && y == y2) return;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += stepX;
    }
    if (twice <= dx) {
      error += dx;
      y += stepY;
    }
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

// The palette entry the links are drawn in: the one nearest a full magenta, which no tile of our
// sheet is drawn in (the lowest such entry, so that every picture of a palette agrees).
uint8_t doorLinkColour(const Palette& palette);

// Draws the link of every door of the level (1..mapH by 1..mapV) placed as `placement` says,
// clipped to `clip`, through plot(x, y).
template <typename Plot>
void forEachDoorLinkPixel(const LevelGrid& grid, const CellPlacement& placement,
                          const PixelRect& clip, Plot&& plot) {
  // Column by column, the order the planes are laid out in; the order of drawing is no matter.
  for (int h = 1; h <= grid.mapH && h < kPlaneSize; ++h) {
    for (int v = 1; v <= grid.mapV && v < kPlaneSize; ++v) {
      const ObjectCode code = grid.objectPlane[h][v];
      if (!isDoorCode(code)) continue;
      forEachLinePixel(placement.centreX(h), placement.centreY(v),
                       placement.centreX(doorExitH(code)), placement.centreY(doorExitV(code)), clip,
                       plot);
    }
  }
}

// The same onto the screen, in colour.
void drawDoorLinks(Screen& screen, const LevelGrid& grid, const CellPlacement& placement,
                   const PixelRect& clip, uint8_t colour);

}  // namespace brimstack

#endif
