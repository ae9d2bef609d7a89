// The links overlay's colour and its drawing on the screen.
#include "drawing/door_links.h"

#include <algorithm>

#include "level/door_code.h"

namespace brimstack {

uint8_t nearestPaletteEntryAmong(const Palette& palette, const std::bitset<256>& allowed, int red,
                                 int green, int blue) {
  int best = 0;
  // A negative distance means no allowed entry has been seen yet, so the first one is taken
  // however far it is.
  long bestDistance = -1;
  for (size_t i = 0; i < palette.size(); ++i) {
    if (!allowed.test(i)) continue;
    const Rgb& c = palette[i];
    const long dr = red - c.red;
    const long dg = green - c.green;
    const long db = blue - c.blue;
    const long distance = dr * dr + dg * dg + db * db;
    // Strictly less, so a later entry at the same distance does not displace an earlier one. For
    // 255, 0, 255 an entry of 250, 0, 250 scores 25 + 0 + 25 = 50.
    if (bestDistance < 0 || distance < bestDistance) {
      best = int(i);
      bestDistance = distance;
    }
  }
  return static_cast<uint8_t>(best);
}

uint8_t nearestPaletteEntry(const Palette& palette, int red, int green, int blue) {
  return nearestPaletteEntryAmong(palette, std::bitset<256>().set(), red, green, blue);
}

uint8_t doorLinkColour(const Palette& palette) { return nearestPaletteEntry(palette, 255, 0, 255); }

void drawDoorLinks(Screen& screen, const LevelGrid& grid, std::span<const CellAddress> doors,
                   const CellPlacement& placement, const PixelRect& clip, uint8_t colour) {
  // Edges are inclusive, hence the - 1. A clip wholly off the screen gives an inverted rectangle,
  // which contains no pixel, so nothing is plotted.
  const PixelRect onScreen{std::max(clip.left, 0), std::max(clip.top, 0),
                           std::min(clip.right, kScreenWidth - 1),
                           std::min(clip.bottom, kScreenHeight - 1)};
  for (const CellAddress door : doors) {
    // Must come before the lookup below, which indexes the plane with these coordinates.
    if (!inPlanes(door.h, door.v)) continue;
    const ObjectCode code = grid.objectPlane[door.h][door.v];
    // A listed cell that no longer holds a door is skipped, so only door codes are decoded.
    if (!isDoorCode(code)) continue;
    const DoorExit exit = doorExitOf(code);
    forEachLinePixel(placement.centreX(door.h), placement.centreY(door.v),
                     placement.centreX(exit.h), placement.centreY(exit.v), onScreen,
                     [&](int x, int y) { screen.setPixel(x, y, colour); });
  }
}

}  // namespace brimstack
