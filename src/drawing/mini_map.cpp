// Drawing the mini-map and finding the cell under the pointer in it.
#include "drawing/mini_map.h"

#include <algorithm>
#include <array>

#include "drawing/door_links.h"
#include "level/door_code.h"
#include "platform/image_block.h"

namespace brimstack {

namespace {

int levelWidth(const LevelGrid& grid) { return std::clamp(grid.mapH, 0, kMaxLevelSize); }
int levelHeight(const LevelGrid& grid) { return std::clamp(grid.mapV, 0, kMaxLevelSize); }

// What a cell's object makes of its pixel: 0 nothing, 1 an object, 2 a door, which wins. Written
// without branches (a door code is never 0), so that a column of cells is judged at once.
inline uint8_t objectKind(ObjectCode code) {
  return static_cast<uint8_t>(int{code != kNoObject} + int{isDoorCode(code)});
}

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
    colours.tile[size_t(n)] = nearestPaletteEntry(palette, int((red + kPixels / 2) / kPixels),
                                                  int((green + kPixels / 2) / kPixels),
                                                  int((blue + kPixels / 2) / kPixels));
  }
  colours.object = nearestPaletteEntry(palette, 255, 255, 255);
  colours.door = doorLinkColour(palette);
  colours.viewOutline = nearestPaletteEntry(palette, 255, 255, 0);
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

namespace {

// Paints the pixels of the picture that show cells firstH..lastH by firstV..lastV, a range that
// starts on a pixel's first cell, and lists the doors among those cells. Each pixel shows its
// first cell's tile, unless one of its cells holds a door (drawn as doors are) or an object. The
// cells are read column by column, as the planes are laid out.
void paintCells(MiniMapPicture& picture, const LevelGrid& grid, const MiniMapColours& colours,
                int fromH, int toH, int fromV, int toV) {
  const MiniMapShape& shape = picture.shape;
  const int width = levelWidth(grid);
  const int height = levelHeight(grid);
  const uint8_t* const tileColours = colours.tile.data();
  const size_t tileCount = colours.tile.size();
  const uint8_t otherTileColour = tileCount > 0 ? tileColours[0] : kBackgroundColour;
  const auto tileColour = [&](int32_t tile) {
    return static_cast<uint32_t>(tile) < tileCount ? tileColours[size_t(tile)] : otherTileColour;
  };
  const int step = shape.cellsPerPixel;
  const int size = shape.pixelsPerCell;
  uint8_t* const pixels = picture.block.data() + kBlockHeaderBytes;
  const std::array<uint8_t, 3> kindColour = {0, colours.object, colours.door};
  std::array<uint8_t, kPlaneSize> kinds{};  // of one column of pixels, by row of cells
  for (int firstH = fromH; firstH <= toH; firstH += step) {
    // The last column of a pixel's cells, within the level (the same column at one cell a
    // pixel, or for the last of an odd count).
    const int lastH = std::min(firstH + step - 1, width);
    const int32_t* const tiles = grid.tilePlane[firstH].data();
    const int32_t* const objects = grid.objectPlane[firstH].data();
    const int32_t* const nextObjects = grid.objectPlane[lastH].data();
    // What the objects of the pixel's columns make of each row, in one pass the compiler can do
    // many cells at a time; the doors among them are listed for the links.
    const int endV = std::min(toV + step - 1, height);
    uint8_t kindsSeen = 0;
    for (int v = fromV; v <= endV; ++v) {
      const uint8_t kind = std::max<uint8_t>(objectKind(objects[v]), objectKind(nextObjects[v]));
      kinds[size_t(v)] = kind;
      kindsSeen |= kind;
    }
    if ((kindsSeen & 2) != 0) {
      for (int v = fromV; v <= endV; ++v) {
        if (isDoorCode(objects[v])) picture.doors.push_back({firstH, v});
        if (lastH != firstH && isDoorCode(nextObjects[v])) picture.doors.push_back({lastH, v});
      }
    }
    for (int firstV = fromV; firstV <= toV; firstV += step) {
      const int lastV = std::min(firstV + step - 1, height);
      const uint8_t kind = std::max(kinds[size_t(firstV)], kinds[size_t(lastV)]);
      const uint8_t colour = kind == 0 ? tileColour(tiles[firstV]) : kindColour[kind];
      uint8_t* const corner = pixels + size_t(pixelOf(shape, firstV)) * size_t(shape.width) +
                              size_t(pixelOf(shape, firstH));
      for (int row = 0; row < size; ++row) {
        std::fill_n(corner + size_t(row) * size_t(shape.width), size, colour);
      }
    }
  }
}

}  // namespace

MiniMapPicture miniMapPicture(const LevelGrid& grid, const MiniMapColours& colours) {
  MiniMapPicture picture;
  picture.shape = miniMapShape(grid);
  const MiniMapShape& shape = picture.shape;
  if (shape.width == 0) return picture;
  picture.block.resize(kBlockHeaderBytes + size_t(shape.width) * size_t(shape.height));
  writeBlockHeader(picture.block, shape.width, shape.height, kDepthCaptured);
  paintCells(picture, grid, colours, 1, levelWidth(grid), 1, levelHeight(grid));
  return picture;
}

void refreshMiniMapCells(MiniMapPicture& picture, const LevelGrid& grid,
                         const MiniMapColours& colours, CellAddress first, CellAddress last) {
  const MiniMapShape& shape = picture.shape;
  const MiniMapShape now = miniMapShape(grid);
  if (shape.width == 0 || now.width != shape.width || now.height != shape.height) {
    picture = miniMapPicture(grid, colours);
    return;
  }
  // Widened to whole pixels, and kept within the level.
  const int step = shape.cellsPerPixel;
  const int fromH = (std::max(first.h, 1) - 1) / step * step + 1;
  const int fromV = (std::max(first.v, 1) - 1) / step * step + 1;
  const int toH = std::min(last.h, levelWidth(grid));
  const int toV = std::min(last.v, levelHeight(grid));
  if (fromH > toH || fromV > toV) return;
  const int endH = std::min(toH + step - 1, levelWidth(grid));
  const int endV = std::min(toV + step - 1, levelHeight(grid));
  std::erase_if(picture.doors, [&](CellAddress door) {
    return door.h >= fromH && door.h <= endH && door.v >= fromV && door.v <= endV;
  });
  paintCells(picture, grid, colours, fromH, toH, fromV, toV);
}

void drawMiniMap(Screen& screen, const LevelGrid& grid, const MiniMapPicture& cached,
                 const MiniMapColours& colours, const MiniMapMarks& marks) {
  // The area is cleared around the picture, which covers the rest.
  const MiniMapShape shape = cached.shape;
  const auto clear = [&screen](int left, int top, int right, int bottom) {
    if (left <= right && top <= bottom) {
      screen.drawLine(left, top, right, bottom, kBackgroundColour, LineShape::FilledBox);
    }
  };
  const int pictureRight = layout::miniMapX + shape.width - 1;
  const int pictureBottom = layout::miniMapY + shape.height - 1;
  if (shape.width == 0) {
    clear(layout::miniMapAreaLeft, layout::miniMapAreaTop, layout::miniMapAreaRight,
          layout::miniMapAreaBottom);
    return;
  }
  clear(layout::miniMapAreaLeft, layout::miniMapAreaTop, layout::miniMapAreaRight,
        layout::miniMapY - 1);
  clear(layout::miniMapAreaLeft, pictureBottom + 1, layout::miniMapAreaRight,
        layout::miniMapAreaBottom);
  clear(layout::miniMapAreaLeft, layout::miniMapY, layout::miniMapX - 1, pictureBottom);
  clear(pictureRight + 1, layout::miniMapY, layout::miniMapAreaRight, pictureBottom);
  const int width = levelWidth(grid);
  const int height = levelHeight(grid);
  screen.putBlock(layout::miniMapX, layout::miniMapY, cached.block, DrawMode::Opaque);
  const PixelRect picture{layout::miniMapX, layout::miniMapY, layout::miniMapX + shape.width - 1,
                          layout::miniMapY + shape.height - 1};
  if (marks.links) {
    for (const CellAddress door : cached.doors) {
      const DoorExit exit = doorExitOf(grid.objectPlane[door.h][door.v]);
      forEachLinePixel(
          layout::miniMapX + centreOf(shape, door.h), layout::miniMapY + centreOf(shape, door.v),
          layout::miniMapX + centreOf(shape, exit.h), layout::miniMapY + centreOf(shape, exit.v),
          picture, [&](int x, int y) { screen.setPixel(x, y, colours.door); });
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

void drawMiniMap(Screen& screen, const LevelGrid& grid, const MiniMapColours& colours,
                 const MiniMapMarks& marks) {
  drawMiniMap(screen, grid, miniMapPicture(grid, colours), colours, marks);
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
