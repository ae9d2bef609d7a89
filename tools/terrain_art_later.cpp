#include "tools/terrain_art.h"
namespace brimstack::art {
void drawLaterRows(int row, int column, Tile& t, Rng& rng) { (void)row; (void)column; backWall(t, rng); }
}
