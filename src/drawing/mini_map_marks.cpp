// Marks over the mini-map's picture.
#include "drawing/mini_map_marks.h"

#include <algorithm>
#include <array>
#include <limits>

namespace brimstack {

// Chooses a palette index that stands apart from the colours the mini-map uses, and fills the
// squares of listed cells in a given index. The choice scores each unused entry by its squared RGB
// distance to the closest used one; the highest score wins. The two functions share no state, so
// the caller carries the colour from one to the other.
uint8_t miniMapMarkColour(const MiniMapColours& colours, const Palette& palette) {
  std::array<bool, 256> used{};
  for (const uint8_t entry : colours.tile) used[entry] = true;
  for (const uint8_t entry : {colours.object, colours.door, colours.viewOutline})
    used[entry] = true;
  const auto distance = [&](int a, int b) {
    const int red = palette[a].red - palette[b].red;
    const int green = palette[a].green - palette[b].green;
    const int blue = palette[a].blue - palette[b].blue;
    return red * red + green * green + blue * blue;
  };
  int best = -1;
  // Starts below zero so that an unused entry with the same RGB as a used one, at distance 0, can
  // still be chosen.
  int bestDistance = -1;
  for (int candidate = 0; candidate < 256; ++candidate) {
    if (used[size_t(candidate)]) continue;
    int nearest = std::numeric_limits<int>::max();
    for (int entry = 0; entry < 256; ++entry) {
      if (used[size_t(entry)]) nearest = std::min(nearest, distance(candidate, entry));
    }
    // Strictly greater, so the lowest index wins a tie.
    if (nearest > bestDistance) {
      best = candidate;
      bestDistance = nearest;
    }
  }
  // A palette whose every entry some tile is drawn in leaves the door colour, which stands out.
  return best < 0 ? colours.door : static_cast<uint8_t>(best);
}

void drawMiniMapCellMarks(Screen& screen, const LevelGrid& grid,
                          const std::vector<CellAddress>& cells, uint8_t colour) {
  const MiniMapShape shape = miniMapShape(grid);
  if (shape.width == 0) return;
  const auto pixelOf = [&](int cell) {
    // Cells count from 1: at two cells per pixel, cells 1 and 2 share offset 0 and cell 3 gets 1.
    return shape.cellsPerPixel > 1 ? (cell - 1) / shape.cellsPerPixel
                                   : (cell - 1) * shape.pixelsPerCell;
  };
  for (const CellAddress cell : cells) {
    if (cell.h < 1 || cell.v < 1 || cell.h > grid.mapH || cell.v > grid.mapV) continue;
    const int left = layout::miniMapX + pixelOf(cell.h);
    const int top = layout::miniMapY + pixelOf(cell.v);
    const int side = shape.pixelsPerCell;
    // Both corners are included, hence the - 1: a side of 3 from 10 covers 10..12.
    screen.drawLine(left, top, left + side - 1, top + side - 1, colour, LineShape::FilledBox);
  }
}

}  // namespace brimstack
