// The tiles the editor draws by number: the frame pieces around its panels, the border block, the
// monster, item and marker symbols laid over cells, and the two copy-corner markers.
#ifndef BRIMSTACK_TOOLS_SYMBOL_ART_H
#define BRIMSTACK_TOOLS_SYMBOL_ART_H

#include "tools/art_canvas.h"

namespace brimstack::art {

// The frame is one 3 x 3 block of the sheet, tile rows 6..8 and columns 4..6; the centre tile is
// drawn as the frame's inside but no panel uses it.
constexpr int kFrameTopLeft = 82;
constexpr int kFrameTop = 83;
constexpr int kFrameTopRight = 84;
constexpr int kFrameLeft = 95;
constexpr int kFrameCentre = 96;
constexpr int kFrameRight = 97;
constexpr int kFrameBottomLeft = 108;
constexpr int kFrameBottom = 109;
constexpr int kFrameBottomRight = 110;

constexpr int kFirstMonsterTile = 858;
constexpr int kEraserTile = 877;
constexpr int kDoorOverlayTile = 878;
constexpr int kDoorExitMarkerTile = 890;
constexpr int kCopyCornerMarker1 = 695;
constexpr int kCopyCornerMarker2 = 709;
constexpr int kBombOverlayTile = 157;  // object code 8, only ever read from level files
constexpr int kOrbOverlayTile = 386;   // object code 13, likewise

// Draws tile n and returns true when n is one of the tiles above, the border block or any tile
// from 858 on; false (tile untouched) for the terrain of the rest of the sheet.
bool drawNamedTile(int n, Tile& tile);

}  // namespace brimstack::art

#endif
