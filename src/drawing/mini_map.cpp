// Drawing the mini-map and finding the cell under the pointer in it.
#include "drawing/mini_map.h"

#include <algorithm>
#include <array>

#include "drawing/door_links.h"

namespace brimstack {

namespace {

uint8_t nearestEntry(const Palette& palette, int red, int green, int blue) {
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < static_cast<int>(palette.size()); ++i) {
    const Rgb& c = palette[size_t(i)];
    const long dr = red - c.red;
    const long dg = green - c.green;
    const long db = blue - c.blue;
    const long distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return static_cast<uint8_t>(best);
}

int levelWidth(const LevelGrid& grid) { return std::clamp(grid.mapH, 0, kMaxLevelSize); }
int levelHeight(const LevelGrid& grid) { return std::clamp(grid.mapV, 0, kMaxLevelSize); }

// The pixel of the picture that shows cell (h, v), counted from the picture's corner.
int pixelOf(const MiniMapShape& shape, int cell) {
  return shape.cellsPerPixel > 1 ? (cell - 1) / shape.cellsPerPixel
                                 : (cell - 1) * shape.pixelsPerCell;
}
// The middle pixel of that cell's pixels, where a link starts or ends.
int centreOf(const MiniMapShape& shape, int cell) {
  return pixelOf(shape, cell) + (shape.cellsPerPixel > 1 ? 0 : shape.pixelsPerCell / 2);
}

}  // namespace

MiniMapColours miniMapColours(const TileAtlas& atlas, const Palette& palette) {
  MiniMapColours colours;
  colours.tile.resize(kTileOffsetCount);
  const TileImages images(atlas);
  for (int n = 0; n < kTileOffsetCount; ++n) {
    const std::span<const uint8_t> image = images[n];
    if (image.size() < size_t{kTileImageBytes}) continue;
    long red = 0;
    long green = 0;
    long blue = 0;
    for (const uint8_t index : image.subspan(4)) {
      red += palette[index].red;
      green += palette[index].green;
      blue += palette[index].blue;
    }
    constexpr long kPixels = kTileSize * kTileSize;
    colours.tile[size_t(n)] =
        nearestEntry(palette, int((red + kPixels / 2) / kPixels),
                     int((green + kPixels / 2) / kPixels), int((blue + kPixels / 2) / kPixels));
  }
  colours.object = nearestEntry(palette, 255, 255, 255);
  colours.door = doorLinkColour(palette);
  colours.viewOutline = nearestEntry(palette, 255, 255, 0);
  return colours;
}

MiniMapShape miniMapShape(const LevelGrid& grid) {
  const int width = levelWidth(grid);
  const int height = levelHeight(grid);
  MiniMapShape shape;
  if (width == 0 || height == 0) return shape;
  const int longest = std::max(width, height);
  if (longest <= layout::miniMapMaxPixels) {
    shape.pixelsPerCell = layout::miniMapMaxPixels / longest;
    shape.width = width * shape.pixelsPerCell;
    shape.height = height * shape.pixelsPerCell;
  } else {
    shape.pixelsPerCell = 1;
    shape.cellsPerPixel = 2;
    shape.width = (width + 1) / 2;
    shape.height = (height + 1) / 2;
  }
  return shape;
}

void drawMiniMap(Screen& screen, const LevelGrid& grid, const MiniMapColours& colours,
                 const MiniMapMarks& marks) {
  screen.drawLine(layout::miniMapAreaLeft, layout::miniMapAreaTop, layout::miniMapAreaRight,
                  layout::miniMapAreaBottom, kBackgroundColour, LineShape::FilledBox);
  const MiniMapShape shape = miniMapShape(grid);
  if (shape.width == 0) return;
  const int width = levelWidth(grid);
  const int height = levelHeight(grid);
  const auto tileColour = [&](int32_t tile) {
    return colours.tile.empty()                                ? kBackgroundColour
           : static_cast<uint32_t>(tile) < colours.tile.size() ? colours.tile[size_t(tile)]
                                                               : colours.tile[0];
  };
  // Each pixel of the picture shows its first cell's tile, unless one of its cells holds a door
  // (drawn as doors are) or an object.
  const int step = shape.cellsPerPixel;
  for (int firstV = 1; firstV <= height; firstV += step) {
    for (int firstH = 1; firstH <= width; firstH += step) {
      uint8_t colour = tileColour(grid.tilePlane[firstH][firstV]);
      bool door = false;
      bool object = false;
      for (int v = firstV; v < firstV + step && v <= height; ++v) {
        for (int h = firstH; h < firstH + step && h <= width; ++h) {
          const ObjectCode code = grid.objectPlane[h][v];
          door = door || isDoorCode(code);
          object = object || (code != kNoObject && !isDoorCode(code));
        }
      }
      if (door) {
        colour = colours.door;
      } else if (object) {
        colour = colours.object;
      }
      const int x = layout::miniMapX + pixelOf(shape, firstH);
      const int y = layout::miniMapY + pixelOf(shape, firstV);
      const int size = shape.pixelsPerCell;
      if (size == 1) {
        screen.setPixel(x, y, colour);
      } else {
        screen.drawLine(x, y, x + size - 1, y + size - 1, colour, LineShape::FilledBox);
      }
    }
  }
  const PixelRect picture{layout::miniMapX, layout::miniMapY, layout::miniMapX + shape.width - 1,
                          layout::miniMapY + shape.height - 1};
  if (marks.links) {
    for (int v = 1; v <= height; ++v) {
      for (int h = 1; h <= width; ++h) {
        const ObjectCode code = grid.objectPlane[h][v];
        if (!isDoorCode(code)) continue;
        forEachLinePixel(layout::miniMapX + centreOf(shape, h),
                         layout::miniMapY + centreOf(shape, v),
                         layout::miniMapX + centreOf(shape, doorExitH(code)),
                         layout::miniMapY + centreOf(shape, doorExitV(code)), picture,
                         [&](int x, int y) { screen.setPixel(x, y, colours.door); });
      }
    }
  }
  // The view's cells that lie in the level, outlined.
  const int lastH = std::min(width, marks.ezoneX + layout::viewCols - 1);
  const int lastV = std::min(height, marks.ezoneY + layout::viewRows - 1);
  if (marks.ezoneX > width || marks.ezoneY > height || lastH < 1 || lastV < 1) return;
  const int firstH = std::max(1, marks.ezoneX);
  const int firstV = std::max(1, marks.ezoneY);
  const int left = layout::miniMapX + pixelOf(shape, firstH);
  const int top = layout::miniMapY + pixelOf(shape, firstV);
  const int right = layout::miniMapX + pixelOf(shape, lastH) + shape.pixelsPerCell - 1;
  const int bottom = layout::miniMapY + pixelOf(shape, lastV) + shape.pixelsPerCell - 1;
  screen.drawLine(left, top, right, bottom, colours.viewOutline, LineShape::Box);
}

std::optional<CellAddress> miniMapCellAt(const LevelGrid& grid, int x, int y) {
  if (x < layout::miniMapAreaLeft || x > layout::miniMapAreaRight || y < layout::miniMapAreaTop ||
      y > layout::miniMapAreaBottom) {
    return std::nullopt;
  }
  const MiniMapShape shape = miniMapShape(grid);
  if (shape.width == 0) return std::nullopt;
  const int px = std::clamp(x - layout::miniMapX, 0, shape.width - 1);
  const int py = std::clamp(y - layout::miniMapY, 0, shape.height - 1);
  const auto cellOf = [&](int pixel, int cells) {
    const int cell =
        shape.cellsPerPixel > 1 ? pixel * shape.cellsPerPixel + 1 : pixel / shape.pixelsPerCell + 1;
    return std::min(cell, cells);
  };
  return CellAddress{cellOf(px, levelWidth(grid)), cellOf(py, levelHeight(grid))};
}

}  // namespace brimstack
