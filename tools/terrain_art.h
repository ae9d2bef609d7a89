// The terrain and background tiles of our sheet, 0..857 apart from the named tiles: one family
// per sheet row (brick, stone, earth, wood, metal, liquids, skies, decorations, ...), thirteen
// variants to a row.
#ifndef BRIMSTACK_TOOLS_TERRAIN_ART_H
#define BRIMSTACK_TOOLS_TERRAIN_ART_H

#include "tools/art_canvas.h"

namespace brimstack::art {

// Draws terrain tile n (0..857); the same n always gives the same picture.
void drawTerrainTile(int n, Tile& tile);

// The row table in three parts: sheet rows 0..12, 13..32 and 33..65.
void drawFirstRows(int row, int column, Tile& tile, Rng& rng);
void drawMiddleRows(int row, int column, Tile& tile, Rng& rng);
void drawLaterRows(int row, int column, Tile& tile, Rng& rng);

// Backgrounds that many families stand on.
void emptySky(Tile& tile);                // what an empty cell shows
void redBrick(Tile& tile, Rng& rng);
void backWall(Tile& tile, Rng& rng);      // the dark wall behind the play area
void caveRock(Tile& tile, Rng& rng, int base);
void stoneBlocks(Tile& tile, Rng& rng, Ramp ramp, int face);
void metalPlate(Tile& tile, Ramp ramp, int face);

}  // namespace brimstack::art

#endif
