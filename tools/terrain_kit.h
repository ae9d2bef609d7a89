// Building blocks of the terrain tiles: textures, masonry, planks, skies, liquids, plants and
// small props, each drawn so that a tile joins with copies of itself where that makes sense.
#ifndef BRIMSTACK_TOOLS_TERRAIN_KIT_H
#define BRIMSTACK_TOOLS_TERRAIN_KIT_H

#include "tools/art_canvas.h"

namespace brimstack::art {

// Smooth shading of one ramp around a base shade.
void texture(Tile& t, Rng& rng, Ramp ramp, int base, int spread, int cells = 4);
// A few single pixels of one colour.
void speckle(Tile& t, Rng& rng, uint8_t c, int count, int x0 = 0, int y0 = 0, int x1 = 15,
             int y1 = 15);

struct Masonry {
  Ramp ramp = Rust;
  int face = 8;
  uint8_t mortar = 0;
  int courseHeight = 4;  // a divisor of 16
  int blockLength = 8;
  bool staggered = true;
  int texture = 1;        // shade noise inside a block
  int bevel = 1;          // rim width
};
// Bricks or cut stone in courses, wrapping left to right.
void masonry(Tile& t, Rng& rng, const Masonry& m);
// Rounded stones packed together, with the gaps in gapColour.
void cobbles(Tile& t, Rng& rng, Ramp ramp, int face, int stones, uint8_t gapColour);
// Planks of a given height; vertical planks run top to bottom.
void planks(Tile& t, Rng& rng, Ramp ramp, int face, int plankHeight, bool vertical);

// Plain sky of one shade with a few stars of a brighter shade.
void sky(Tile& t, Rng& rng, Ramp ramp, int shade, int stars, int starShade);
// A vertical sky gradient from topShade to bottomShade.
void skyGradient(Tile& t, Ramp ramp, int topShade, int bottomShade);
// A liquid body below surfaceRow, with a crest on that row; surfaceRow -1 for a body without
// a surface. The rows above the surface are left to the caller.
void liquid(Tile& t, Rng& rng, Ramp ramp, int base, int surfaceRow, int phase);
// Earth with pebbles in the soil ramp.
void earth(Tile& t, Rng& rng, int base);
// A grass mat over the top rows, with blades hanging into what is below.
void grassTop(Tile& t, Rng& rng, Ramp ramp, int base, int depth);
// A crack that wanders from (x, y) for the given number of steps.
void crack(Tile& t, Rng& rng, int x, int y, int steps, uint8_t c);
// Moss creeping down from the top edge.
void mossOver(Tile& t, Rng& rng, int amount);
// A flame whose base centre is (cx, bottom); ramp Fire for fire, others for magic flames.
void flame(Tile& t, Ramp ramp, double cx, int bottom, int height, double width);
// A ladder of two rails and rungs, over what is already in the tile.
void ladder(Tile& t, Ramp ramp, int face, int left, int right);
// A dark rounded hole or window of one colour.
void arch(Tile& t, int x0, int y0, int x1, int y1, uint8_t c);

// ---- Props shared by several families --------------------------------------------------------

// Copies the non-zero pixels of top over t.
void overlay(Tile& t, const Tile& top);
// A wall torch: bracket, handle and a flame of the given height.
void torchOn(Tile& t, int height);
// A platform five pixels thick along the top of the tile, with its shadow.
void thinLedge(Tile& t, Ramp ramp, int face);
void crate(Tile& t, Rng& rng, bool braced);
// A 2 x 2 rivet head lit from the top left.
void rivetAt(Tile& t, int x, int y, Ramp ramp, int face);
// A vertical chain three pixels wide starting at column x.
void chain(Tile& t, int x);
void rope(Tile& t, int x, Ramp ramp);
void vine(Tile& t, Rng& rng, int x);
// A fluted column shaft over columns 3..12.
void pillarShaft(Tile& t, Ramp ramp, int face);
// Overlapping leaf clusters covering the tile.
void leaves(Tile& t, Rng& rng, Ramp ramp, int base);
void cog(Tile& t, double cx, double cy, double radius, Ramp ramp, int face);
// A banner hanging from a rod between columns x0 and x1.
void bannerOn(Tile& t, Ramp ramp, int x0, int x1);
void snowCap(Tile& t, int depth);
void iceBlock(Tile& t, int face);
void skull(Tile& t, int x, int y);
void mushroom(Tile& t, Ramp cap, double cx, double cy, double r);
void flower(Tile& t, Ramp petal, int x, int top);
// Two spikes pointing up from a base plate.
void spikes(Tile& t);

}  // namespace brimstack::art

#endif
