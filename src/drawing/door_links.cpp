// The links overlay's colour and its drawing on the screen.
#include "drawing/door_links.h"

#include <algorithm>

namespace brimstack {

uint8_t doorLinkColour(const Palette& palette) {
  int best = 0;
  long bestDistance = -1;
  for (int i = 0; i < static_cast<int>(palette.size()); ++i) {
    const Rgb& c = palette[size_t(i)];
    const long red = 255 - c.red;
    const long green = c.green;
    const long blue = 255 - c.blue;
    const long distance = red * red + green * green + blue * blue;
    if (bestDistance < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return static_cast<uint8_t>(best);
}

void drawDoorLinks(Screen& screen, const LevelGrid& grid, const CellPlacement& placement,
                   const PixelRect& clip, uint8_t colour) {
  const PixelRect onScreen{std::max(clip.left, 0), std::max(clip.top, 0),
                           std::min(clip.right, kScreenWidth - 1),
                           std::min(clip.bottom, kScreenHeight - 1)};
  forEachDoorLinkPixel(grid, placement, onScreen,
                       [&](int x, int y) { screen.setPixel(x, y, colour); });
}

void drawDoorLinks(Screen& screen, const LevelGrid& grid, std::span<const CellAddress> doors,
                   const CellPlacement& placement, const PixelRect& clip, uint8_t colour) {
  const PixelRect onScreen{std::max(clip.left, 0), std::max(clip.top, 0),
                           std::min(clip.right, kScreenWidth - 1),
                           std::min(clip.bottom, kScreenHeight - 1)};
  for (const CellAddress door : doors) {
    if (!inPlanes(door.h, door.v)) continue;
    const ObjectCode code = grid.objectPlane[door.h][door.v];
    if (!isDoorCode(code)) continue;
    forEachLinePixel(placement.centreX(door.h), placement.centreY(door.v),
                     placement.centreX(doorExitH(code)), placement.centreY(doorExitV(code)),
                     onScreen, [&](int x, int y) { screen.setPixel(x, y, colour); });
  }
}

}  // namespace brimstack
