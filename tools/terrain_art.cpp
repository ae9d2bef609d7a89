// Sheet rows 0..12 of the terrain (the basic kinds, brick, stone, pillars, earth, grass, trees,
// wood, metal, pipes and machines), the backgrounds other rows share, and the row dispatch.
#include "tools/terrain_art.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstdlib>

#include "tools/terrain_kit.h"
#include "tools/tile_catalogue.h"

namespace brimstack::art {

namespace {

void woodPlanks(Tile& t, Rng& rng) { planks(t, rng, Brown, 8, 4, false); }

// The earth has to go down first, because grassTop lays its blades over whatever the tile already
// holds. Rows 0 and 6 both build on this, so a change here shows in the plain grass tile, the
// rounded corners and the flowers.
void grassOnEarth(Tile& t, Rng& rng) {
  earth(t, rng, 6);
  grassTop(t, rng, Green, 9, 4);
}



// ---- Row 0: one plain tile of each kind --------------------------------------------------------

void basicRow(int column, Tile& t, Rng& rng) {
  // The tiles:: names can serve as column numbers only because this is row 0, where tile number
  // and column are the same: n = 0 * 13 + column. In a lower row the same comparison would need n,
  // not column.
  switch (column) {
    case tiles::Sky: emptySky(t); break;
    case tiles::Brick: redBrick(t, rng); break;
    case tiles::Stone: stoneBlocks(t, rng, Grey, 8); break;
    case tiles::Earth: earth(t, rng, 6); break;
    case tiles::Grass: grassOnEarth(t, rng); break;
    case tiles::Wood: woodPlanks(t, rng); break;
    case tiles::Metal: metalPlate(t, Slate, 10); break;
    case tiles::Ladder:
      emptySky(t);
      ladder(t, Brown, 9, 2, 13);
      break;
    case tiles::Water: liquid(t, rng, Blue, 8, -1, 3); break;
    case tiles::Lava:
      liquid(t, rng, Fire, 8, -1, 5);
      t.disc(4.0, 10.0, 1.3, colour(Fire, 14));
      t.set(11, 5, colour(Fire, 14));
      break;
    case tiles::BackWall: backWall(t, rng); break;
    case tiles::Ledge:
      emptySky(t);
      thinLedge(t, Brown, 9);
      break;
    default:  // tiles::Torch
      backWall(t, rng);
      torchOn(t, 6);
      break;
  }
}

// ---- Row 1: red brick ---------------------------------------------------------------------------

void brickRow(int column, Tile& t, Rng& rng) {
  // The wall is laid for all columns before the switch, so cracks, moss, holes and tints work on
  // finished brick. Any numbers redBrick takes from rng come before the column's own, so moving
  // this call into the cases could shift where the cracks and specks fall.
  redBrick(t, rng);
  switch (column) {
    case 0: break;
    case 1:
      speckle(t, rng, colour(Rust, 4), 8);
      speckle(t, rng, colour(Rust, 12), 4);
      break;
    case 2:
      crack(t, rng, 6, 0, 16, colour(Rust, 2));
      crack(t, rng, 11, 6, 8, colour(Rust, 3));
      break;
    case 3: mossOver(t, rng, 6); break;
    case 4:
      t.bevel(0, 0, 15, 4, Grey, 10);
      t.line(0, 5, 15, 5, colour(Grey, 3));
      break;
    case 5:
      t.bevel(0, 11, 15, 15, Slate, 5);
      break;
    // The top half is opened to the sky. emptySky fills a whole tile, so it is painted on a
    // scratch tile and just rows 0..7 are copied; drawn straight onto t it would wipe out the
    // brick in rows 8..15 as well.
    case 6: {
      Tile s;
      emptySky(s);
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) t.set(x, y, s.at(x, y));
      }
      break;
    }
    case 7:
      t.rect(6, 3, 9, 12, colour(Rust, 3));
      t.rect(7, 4, 8, 11, colour(Night, 1));
      break;
    // The dark disc sits 0.3 right of and below the rim disc and is one pixel smaller in radius,
    // so the rim looks thicker on the upper left: 1.3 pixels at the left side (4.2 - 3.2 + 0.3)
    // against 0.7 at the right.
    case 8:
      t.disc(8.0, 8.5, 4.2, colour(Rust, 3));
      t.disc(8.3, 8.8, 3.2, colour(Night, 1));
      t.set(5, 6, colour(Rust, 11));
      t.set(11, 11, colour(Rust, 11));
      break;
    case 9: t.tint(0, 0, 15, 15, -4); break;
    // Fields not named here keep the defaults of the parameter struct. Designated initialisers
    // must follow the order in which the struct declares its fields, so a new one has to be
    // slotted in at its place rather than added at the end.
    case 10: masonry(t, rng, {.ramp = Rust, .face = 9, .mortar = colour(Grey, 6), .blockLength = 16}); break;
    case 11:
      masonry(t, rng, {.ramp = Rust, .face = 7, .mortar = colour(Grey, 5), .courseHeight = 8,
                       .blockLength = 16, .bevel = 2});
      break;
    // The bars stand at x = 5, 7 and 9 over the dark opening. The frame comes last and lies one
    // pixel outside the opening, so the bars run up to it without crossing it.
    default:
      t.rect(4, 5, 11, 10, colour(Grey, 2));
      for (int x = 5; x <= 10; x += 2) t.line(x, 5, x, 10, colour(Grey, 8));
      t.box(3, 4, 12, 11, colour(Grey, 6));
      break;
  }
}

// ---- Row 2: brick in other colours --------------------------------------------------------------

void brickColourRow(int column, Tile& t, Rng& rng) {
  // One ramp for each of the 13 columns. The index is not checked, so the table must keep exactly
  // as many entries as the sheet has columns.
  static constexpr Ramp kRamps[13] = {Brown, Sand,  Grey, Slate, Purple, Teal, Moss,
                                      Gold,  Pink,  Blue, Green, Soil,   Night};
  const Ramp ramp = kRamps[column];
  // The mortar is five shades below the face: 8 gives 3, and the darker Night face of 6 gives 1. A
  // face under 5 would turn the mortar shade negative.
  const int face = ramp == Night ? 6 : 8;
  masonry(t, rng, {.ramp = ramp, .face = face, .mortar = colour(ramp, face - 5)});
}

// ---- Row 3: stone -------------------------------------------------------------------------------

void stoneRow(int column, Tile& t, Rng& rng) {
  switch (column) {
    case 0: stoneBlocks(t, rng, Grey, 9); break;
    case 1: stoneBlocks(t, rng, Slate, 8); break;
    case 2: cobbles(t, rng, Grey, 9, 9, colour(Grey, 3)); break;
    case 3: cobbles(t, rng, Sand, 9, 9, colour(Sand, 4)); break;
    case 4: cobbles(t, rng, Soil, 8, 16, colour(Soil, 2)); break;
    case 5:
      stoneBlocks(t, rng, Grey, 8);
      crack(t, rng, 4, 0, 9, colour(Grey, 3));
      crack(t, rng, 10, 8, 8, colour(Grey, 3));
      break;
    case 6:
      stoneBlocks(t, rng, Grey, 8);
      mossOver(t, rng, 7);
      speckle(t, rng, colour(Moss, 8), 6, 0, 7, 15, 15);
      break;
    case 7:
      texture(t, rng, Grey, 9, 1);
      t.bevel(0, 0, 15, 15, Grey, 9, 2);
      break;
    case 8:
      texture(t, rng, Grey, 9, 1);
      t.bevel(0, 0, 15, 15, Grey, 9, 1);
      // The light ring is drawn half a pixel up and left of the dark one and covers part of it,
      // which leaves the dark showing at the lower right like a carved edge. The smaller ring then
      // darkens the inner side.
      t.ring(7.5, 7.5, 5.0, 1.0, colour(Grey, 5));
      t.ring(7.0, 7.0, 5.0, 1.0, colour(Grey, 12));
      t.ring(7.5, 7.5, 4.0, 1.0, colour(Grey, 5));
      break;
    case 9:
      texture(t, rng, Grey, 9, 1);
      t.bevel(0, 0, 15, 15, Grey, 9, 1);
      // The diamond's two upper edges are light and its two lower edges dark, so it reads as
      // raised and lit from above, like the bevel around it.
      t.line(7, 3, 3, 7, colour(Grey, 12));
      t.line(3, 8, 7, 12, colour(Grey, 5));
      t.line(8, 12, 12, 8, colour(Grey, 5));
      t.line(12, 7, 8, 3, colour(Grey, 12));
      t.rect(7, 7, 8, 8, colour(Rust, 9));
      break;
    case 10:
      masonry(t, rng, {.ramp = Grey, .face = 10, .mortar = colour(Grey, 5), .courseHeight = 8,
                       .blockLength = 16});
      break;
    case 11: stoneBlocks(t, rng, Grey, 5); break;
    default: stoneBlocks(t, rng, Sand, 12); break;
  }
}

// ---- Row 4: pillars and an arch -----------------------------------------------------------------


void pillarRow(int column, Tile& t, Rng& rng) {
  // The two pillar sets are ordered differently. In Sand, columns 0, 1 and 2 are the top, shaft
  // and base; in Slate the shaft comes first, so 9 shares the code of 1, 10 that of 0 and 11 that
  // of 2.
  const Ramp ramp = column >= 9 && column <= 11 ? Slate : Sand;
  const int face = ramp == Sand ? 11 : 9;
  if (column >= 5 && column <= 7) {
    // Three tiles of one arch: cut stone around a round opening onto the dark wall.
    stoneBlocks(t, rng, Sand, 10);
    // The three tiles share one 48-pixel-wide picture, with gx as the position across it. The
    // circle's centre (24, 24) lies in the middle of column 6, eight pixels below the tile's
    // bottom edge. In column 5 at y = 15, x = 9 gives gx = 9.5 and d of about 16.8, which is
    // opening; x = 7 gives 7.5 and about 18.6, which is the light outer rim. Changing a radius in
    // one column alone would break the joins.
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const double gx = (column - 5) * 16 + x + 0.5;
        const double d = std::hypot(gx - 24.0, y + 0.5 - 24.0);
        if (d < 17.0) t.set(x, y, colour(Slate, 2));
        else if (d < 18.5) t.set(x, y, colour(Sand, 6));
        else if (d < 19.5) t.set(x, y, colour(Sand, 13));
      }
    }
    // The keystone goes on after the rings and covers them at the crown. It ends at row 6, and the
    // dark opening starts at row 7 in the middle of the tile, where d first drops below 17.
    if (column == 6) {
      t.rect(5, 0, 10, 6, colour(Sand, 12));
      t.box(5, 0, 10, 6, colour(Sand, 6));
    }
    // The arch columns leave before the wall is drawn, since backWall would paint over them. The
    // remaining columns need that wall as their backdrop.
    return;
  }
  backWall(t, rng);
  switch (column) {
    case 0:
    case 10:
      pillarShaft(t, ramp, face);
      t.bevel(1, 0, 14, 3, ramp, face);
      t.bevel(2, 4, 13, 6, ramp, face - 1);
      break;
    case 1:
    case 9: pillarShaft(t, ramp, face); break;
    case 2:
    case 11:
      pillarShaft(t, ramp, face);
      t.bevel(2, 10, 13, 12, ramp, face - 1);
      t.bevel(1, 13, 14, 15, ramp, face);
      break;
    case 3:
      pillarShaft(t, ramp, face);
      crack(t, rng, 7, 0, 16, colour(ramp, face - 6));
      break;
    // A broken shaft: it is drawn whole on a scratch tile, and x 3..12 are copied from a jagged
    // top downwards, so the wall stays visible above the break. The top comes from arithmetic
    // rather than rng: x = 3 gives 15 % 7 = 1, then |1 - 3| = 2, so row 5. The tops lie between
    // rows 3 and 6, and the pixel at the break is made lighter.
    case 4: {
      Tile s;
      pillarShaft(s, ramp, face);
      for (int x = 3; x <= 12; ++x) {
        const int top = 3 + std::abs((x * 5) % 7 - 3);
        for (int y = top; y < 16; ++y) t.set(x, y, s.at(x, y));
        t.set(x, top, colour(ramp, face + 3));
      }
      break;
    }
    case 8:
      texture(t, rng, ramp, face, 1);
      t.bevel(0, 0, 15, 15, ramp, face, 2);
      t.rect(3, 6, 12, 9, colour(ramp, face - 3));
      break;
    default: {  // a pedestal with an urn
      t.bevel(2, 11, 13, 15, ramp, face);
      t.disc(7.5, 7.0, 3.5, colour(Teal, 7));
      t.rect(6, 2, 9, 3, colour(Teal, 8));
      t.rect(5, 9, 10, 10, colour(Teal, 5));
      t.set(6, 5, colour(Teal, 12));
      break;
    }
  }
}

// ---- Row 5: earth -------------------------------------------------------------------------------

void earthRow(int column, Tile& t, Rng& rng) {
  // Column 9 differs from plain earth only by this darker base, which is why its case below does
  // nothing more.
  earth(t, rng, column == 9 ? 4 : 6);
  switch (column) {
    case 0: break;
    case 1:
      for (int i = 0; i < 3; ++i) {
        const double x = rng.range(3, 12);
        const double y = rng.range(3, 12);
        t.disc(x, y, 2.2, colour(Grey, 7));
        // The smaller, lighter disc sits up and to the left of the stone's centre and acts as its
        // highlight, so it must be drawn after the larger one.
        t.disc(x - 0.7, y - 0.7, 1.0, colour(Grey, 10));
      }
      break;
    case 2:
      for (int i = 0; i < 3; ++i) {
        int x = rng.range(1, 14);
        for (int y = 0; y < 16; ++y) {
          t.set(x, y, colour(Brown, 5));
          if (rng.chance(30)) x += rng.range(-1, 1);
          if (rng.chance(12)) t.set(x + 1, y, colour(Brown, 4));
        }
      }
      break;
    case 3:
      t.line(4, 9, 11, 6, colour(Grey, 13));
      t.line(4, 10, 11, 7, colour(Grey, 10));
      t.disc(4, 9, 1.3, colour(Grey, 14));
      t.disc(11, 6, 1.3, colour(Grey, 14));
      break;
    case 4:
      for (int i = 0; i < 5; ++i) {
        // The upper bound is 13 rather than 15 to leave room for the neighbours at x + 1 and y +
        // 1. The same bound is used for the gems in the next case.
        const int x = rng.range(1, 13);
        const int y = rng.range(1, 13);
        t.set(x, y, colour(Gold, 13));
        t.set(x + 1, y, colour(Gold, 10));
        t.set(x, y + 1, colour(Gold, 8));
      }
      break;
    case 5:
      for (int i = 0; i < 4; ++i) {
        const int x = rng.range(1, 13);
        const int y = rng.range(1, 13);
        // The kind alternates with i instead of being drawn from rng, so the four gems are two of
        // Teal and two of Pink, whatever the seed.
        const Ramp gem = i % 2 == 0 ? Teal : Pink;
        t.set(x, y, colour(gem, 14));
        t.set(x + 1, y, colour(gem, 10));
        t.set(x, y + 1, colour(gem, 9));
        t.set(x + 1, y + 1, colour(gem, 6));
      }
      break;
    case 6:
      for (int i = 0; i < 4; ++i) {
        t.disc(rng.range(2, 13), rng.range(2, 13), 1.6, colour(Grey, 2));
      }
      speckle(t, rng, colour(Grey, 6), 4);
      break;
    case 7: texture(t, rng, Rust, 7, 2); break;
    case 8: cobbles(t, rng, Grey, 7, 25, colour(Soil, 3)); break;
    case 9: break;
    case 10:
      texture(t, rng, Sand, 9, 1);
      crack(t, rng, 3, 0, 16, colour(Sand, 5));
      crack(t, rng, 11, 0, 16, colour(Sand, 5));
      t.line(3, 8, 11, 9, colour(Sand, 5));
      break;
    case 11:
      for (int i = 0; i < 5; ++i) {
        const int x = rng.range(1, 14);
        const int y = rng.range(1, 14);
        t.set(x, y, colour(Soil, 1));
        t.set(x + 1, y, colour(Soil, 2));
      }
      t.line(5, 4, 8, 5, colour(Pink, 9));
      t.line(8, 5, 10, 4, colour(Pink, 9));
      break;
    default:
      t.ring(7.5, 7.5, 4.5, 1.0, colour(Sand, 12));
      t.ring(7.5, 7.5, 2.5, 1.0, colour(Sand, 11));
      t.set(8, 7, colour(Sand, 13));
      break;
  }
}

// ---- Row 6: grass edges (and the frame's top row) --------------------------------------------------

void grassRow(int column, Tile& t, Rng& rng) {
  // Columns 4..6 have no case because they are tiles 82..84 (6 * 13 + 4 = 82), the frame's top
  // row, which belongs to drawNamedTile. The same gap occurs in rows 7 and 8, for tiles 95..97 and
  // 108..110. If one of them did reach this switch it would get the sideways grass of the default.
  switch (column) {
    case 0: grassOnEarth(t, rng); break;
    case 1:
    case 2: {
      grassOnEarth(t, rng);
      Tile s;
      emptySky(s);
      // The corner is cut in steps. Row 0 shows sky at x 0..3 with the green outline at x = 4, and
      // row 3 shows sky at x = 0 with the outline at x = 1. From row 4 down the outline is the
      // straight edge at x = 0. The sky comes from a scratch tile so that the grass already drawn
      // to the right survives.
      for (int y = 0; y < 16; ++y) {
        const int edge = y < 4 ? 4 - y : 0;  // a rounded corner at the top
        for (int x = 0; x < edge; ++x) t.set(x, y, s.at(x, y));
        if (edge < 16) t.set(edge, y, colour(Green, y < 5 ? 11 : 5));
        if (y >= 4) t.set(0, y, colour(Green, 7));
      }
      // The right-hand corner is the left one mirrored, so the flip must follow the outline. Since
      // the two tiles have different seeds, their grass is not an exact mirror image.
      if (column == 2) t.flipHorizontal();
      break;
    }
    case 3:
      grassOnEarth(t, rng);
      for (int i = 0; i < 3; ++i) {
        // The centres lie near 2, 7 and 12 and move right by at most one pixel, so the petals at x
        // - 1 and x + 1 stay on the tile and neighbouring flowers do not touch.
        const int x = 2 + i * 5 + rng.range(0, 1);
        const Ramp petal = i == 1 ? Gold : Pink;
        t.set(x, 1, colour(petal, 12));
        t.set(x - 1, 2, colour(petal, 10));
        t.set(x + 1, 2, colour(petal, 10));
        t.set(x, 2, colour(Gold, 14));
        t.set(x, 3, colour(petal, 9));
      }
      break;
    case 7:
      emptySky(t);
      for (int x = 0; x < 16; ++x) {
        // Heights run from 3 to 8 in a pattern that repeats every six columns. The shade rises
        // with the distance from the ground: 6 at y = 15, where (16 - 15) / 2 is 0, and 10 at y =
        // 8, so the tips are lightest.
        const int height = 3 + (x * 7) % 6;
        for (int y = 16 - height; y < 16; ++y) t.set(x, y, colour(Green, 6 + (16 - y) / 2));
      }
      break;
    case 8:
      earth(t, rng, 6);
      grassTop(t, rng, Moss, 9, 4);
      break;
    case 9:
      earth(t, rng, 7);
      grassTop(t, rng, Sand, 10, 3);
      break;
    case 10:
      earth(t, rng, 4);
      grassTop(t, rng, Green, 6, 6);
      speckle(t, rng, colour(Green, 10), 6, 0, 0, 15, 4);
      break;
    case 11:
      earth(t, rng, 6);
      for (int x = 0; x < 16; ++x) {
        const int hang = 2 + (x * 5) % 4;
        for (int y = 16 - hang; y < 16; ++y) t.set(x, y, colour(Green, 5 + (y % 2)));
      }
      break;
    default:
      earth(t, rng, 6);
      grassTop(t, rng, Green, 9, 4);
      // The tile is finished as a floor with grass along the top, then x and y are swapped, which
      // moves the grass to the left side. Anything drawn after this line would not be turned.
      t.transpose();
      break;
  }
}

// ---- Row 7: bushes, leaves and trees --------------------------------------------------------------


void treeTrunk(Tile& t, Rng& rng) {
  emptySky(t);
  for (int x = 4; x <= 11; ++x) {
    // The shading makes the trunk look round: a dark left edge at x = 4, the light at 5 and 6, a
    // middle tone at 7..9 and shadow at 10 and 11.
    const int s = x == 4 ? 5 : (x < 7 ? 9 : (x > 9 ? 5 : 7));
    t.line(x, 0, x, 15, colour(Brown, s));
  }
  for (int i = 0; i < 6; ++i) {
    const int x = rng.range(5, 10);
    // The bark marks are three pixels tall, so a start no lower than row 13 keeps them on the
    // tile.
    const int y = rng.range(0, 13);
    t.line(x, y, x, y + 2, colour(Brown, 4));
  }
}

// Draws one third of a crown that spans three tiles, with part 0, 1 or 2 from left to right. The
// shape is an ellipse centred at (24, 17) in the 48-pixel picture, with radii 22 and 15; d is 1 on
// its edge, and the band above 0.88 becomes a dark outline. At the middle, y = 1 gives 15.5 / 15,
// just outside, so the crown starts at row 2. In the middle part, a gap is kept at the bottom for
// the stub of trunk drawn afterwards.
void canopy(Tile& t, Rng& rng, int part) {
  emptySky(t);
  Tile leaf;
  leaves(leaf, rng, Green, 8);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const double gx = part * 16 + x + 0.5;
      const double d = std::hypot((gx - 24.0) / 22.0, (y + 0.5 - 17.0) / 15.0);
      if (d <= 1.0 && !(y > 12 && part == 1 && x >= 5 && x <= 10)) {
        uint8_t c = leaf.at(x, y);
        if (d > 0.88) c = colour(Green, 4);
        t.set(x, y, c);
      }
    }
  }
  if (part == 1) {
    for (int x = 5; x <= 10; ++x) {
      for (int y = 13; y < 16; ++y) t.set(x, y, colour(Brown, x < 7 ? 9 : 6));
    }
  }
}

void foliageRow(int column, Tile& t, Rng& rng) {
  switch (column) {
    case 0: {
      emptySky(t);
      Tile leaf;
      leaves(leaf, rng, Green, 9);
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          // The upper half of an ellipse centred on the bottom row, 7.5 pixels to each side and 10
          // high. In row 15 it reaches exactly from x = 0 to x = 15, so the bush stands on the
          // tile below at full width. The leaves are drawn on a scratch tile because they fill it
          // completely.
          if (std::hypot((x - 7.5) / 7.5, (y - 15.0) / 10.0) <= 1.0) t.set(x, y, leaf.at(x, y));
        }
      }
      break;
    }
    case 1: leaves(t, rng, Green, 8); break;
    case 2:
      leaves(t, rng, Green, 8);
      for (int i = 0; i < 4; ++i) {
        const int x = rng.range(1, 13);
        const int y = rng.range(1, 13);
        t.rect(x, y, x + 1, y + 1, colour(Rust, 10));
        t.set(x, y, colour(Pink, 14));
      }
      break;
    case 3: leaves(t, rng, Moss, 6); break;
    case 7: treeTrunk(t, rng); break;
    case 8:
      treeTrunk(t, rng);
      t.disc(7.5, 8.0, 2.0, colour(Brown, 3));
      t.ring(7.5, 8.0, 2.6, 1.0, colour(Brown, 10));
      break;
    case 9:
      treeTrunk(t, rng);
      grassTop(t, rng, Green, 9, 0);
      for (int x = 1; x < 15; ++x) {
        // The roots spread out from the trunk: they start at row 12 far from the centre and rise
        // towards x = 7, where the formula gives 8 and the limit in the next line holds them at
        // row 9. The green bottom row is drawn after them so that it covers their feet.
        const int top = 12 - std::max(0, 4 - std::abs(x - 7) / 1);
        for (int y = std::max(top, 9); y < 16; ++y) t.set(x, y, colour(Brown, x < 7 ? 8 : 6));
      }
      for (int x = 0; x < 16; ++x) t.set(x, 15, colour(Green, 8));
      break;
    // The crown's columns 10..12 become parts 0..2.
    default: canopy(t, rng, column - 10); break;
  }
}

// ---- Row 8: wood ----------------------------------------------------------------------------------


void woodRow(int column, Tile& t, Rng& rng) {
  switch (column) {
    case 0: crate(t, rng, false); break;
    case 1: crate(t, rng, true); break;
    case 2: planks(t, rng, Brown, 9, 4, true); break;
    case 3:
      t.fill(colour(Brown, 3));
      for (int i = 0; i < 4; ++i) {
        // Both divisions of i are on integers, so i = 0..3 gives the centres (4, 4), (12, 4), (4,
        // 12) and (12, 12). Turning i / 2 into a floating-point division would put the
        // odd-numbered logs halfway between the rows.
        const double cx = 4.0 + (i % 2) * 8.0;
        const double cy = 4.0 + (i / 2) * 8.0;
        t.disc(cx, cy, 3.6, colour(Sand, 9));
        t.ring(cx, cy, 2.4, 1.0, colour(Sand, 6));
        t.ring(cx, cy, 3.7, 1.0, colour(Brown, 6));
      }
      break;
    case 7:
      emptySky(t);
      for (int y = 1; y < 16; ++y) {
        // The barrel is widest at y = 8, with 6 pixels to each side, and narrows to 4.25 at rows 1
        // and 15. The order of the shade tests matters: the left edge is tried first, then the
        // highlight, then the right edge. At y = 8, x = 2 has d = -5.5 and gets 6, x = 4 gets 10,
        // x = 7 gets 8 and x = 13 gets 5.
        const double half = 6.0 - std::abs(y - 8.0) * 0.25;
        for (int x = 0; x < 16; ++x) {
          const double d = x - 7.5;
          if (std::abs(d) > half) continue;
          const int s = d < -half + 1.5 ? 6 : (d < -1 ? 10 : (d > half - 1.5 ? 5 : 8));
          t.set(x, y, colour(Brown, s));
        }
      }
      // The hoops run from x = 2 to 13, while the wood in rows 3 and 12 covers 3..12, so they
      // stand out by one pixel on both sides.
      for (int y : {3, 12}) t.line(2, y, 13, y, colour(Slate, 7));
      break;
    case 8: planks(t, rng, Brown, 5, 4, false); break;
    case 9:
      texture(t, rng, Brown, 6, 2, 8);
      for (int x = 1; x < 16; x += 4) crack(t, rng, x, 0, 16, colour(Brown, 3));
      break;
    case 10:
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          // The tile is a chequerboard of 4 x 4 blocks whose dark joint changes direction. Pixel
          // (3, 0) is in an even block, where x % 4 = 3 makes a vertical joint. In the odd block
          // beside it, (4, 0) is plain wood and (4, 3) is on a horizontal joint.
          const int block = ((x / 4) + (y / 4)) % 2;
          const int along = block == 0 ? x % 4 : y % 4;
          t.set(x, y, colour(Brown, along == 3 ? 5 : (block == 0 ? 9 : 8)));
        }
      }
      break;
    case 11:
      crate(t, rng, false);
      for (int x : {0, 12}) {
        for (int y : {0, 12}) t.bevel(x, y, x + 3, y + 3, Slate, 9);
      }
      break;
    default:
      emptySky(t);
      planks(t, rng, Brown, 8, 8, false);
      // The planks cover the full tile, so the sky is put back in the lower half from a scratch
      // tile. emptySky uses no random numbers, so these rows match an untouched sky tile,
      // including its two lower stars.
      for (int y = 8; y < 16; ++y) {
        Tile s;
        emptySky(s);
        for (int x = 0; x < 16; ++x) t.set(x, y, s.at(x, y));
      }
      t.set(4, 3, colour(Slate, 12));
      t.set(11, 3, colour(Slate, 12));
      break;
  }
}

// ---- Row 9: wooden structures ---------------------------------------------------------------------

void woodStructureRow(int column, Tile& t, Rng& rng) {
  // The sky is the backdrop for the freestanding pieces. Those that stand against a wall, and the
  // planked door of column 9, paint over it with a background of their own.
  emptySky(t);
  switch (column) {
    case 0:
      for (int x : {2, 10}) {
        t.rect(x, 3, x + 3, 15, colour(Brown, 8));
        t.line(x, 3, x, 15, colour(Brown, 11));
        t.line(x + 1, 2, x + 2, 2, colour(Brown, 9));
      }
      t.rect(0, 6, 15, 7, colour(Brown, 7));
      t.rect(0, 11, 15, 12, colour(Brown, 7));
      t.line(0, 6, 15, 6, colour(Brown, 10));
      t.line(0, 11, 15, 11, colour(Brown, 10));
      break;
    case 1:
      t.rect(5, 2, 10, 15, colour(Brown, 8));
      t.line(5, 2, 5, 15, colour(Brown, 11));
      t.line(10, 2, 10, 15, colour(Brown, 5));
      t.rect(6, 1, 9, 1, colour(Brown, 9));
      t.line(0, 6, 4, 6, colour(Brown, 7));
      t.line(11, 6, 15, 6, colour(Brown, 7));
      break;
    case 2:
      for (int x = 0; x < 16; x += 4) {
        t.bevel(x, 0, x + 2, 5, Brown, 8);
      }
      t.line(0, 1, 15, 1, colour(Sand, 8));
      t.line(0, 4, 15, 4, colour(Sand, 7));
      break;
    case 3:
      for (int x = 0; x < 16; ++x) {
        // The rope hangs along half a sine wave: sag is 0 at x = 0 and 15, and 2 at x = 7 and 8,
        // so it drops from rows 4 and 5 to rows 6 and 7. The loose end below starts at row 6 to
        // meet it there; a deeper sag would need that start moved too.
        const int sag = static_cast<int>(std::lround(2.0 * std::sin(x * std::numbers::pi / 15.0)));
        t.set(x, 4 + sag, colour(Sand, 9));
        t.set(x, 5 + sag, colour(Sand, 6));
      }
      t.rect(7, 6, 8, 15, colour(Sand, 7));
      break;
    case 4:
      backWall(t, rng);
      t.bevel(0, 9, 15, 11, Brown, 9);
      t.rect(2, 5, 4, 8, colour(Teal, 10));
      t.rect(6, 4, 8, 8, colour(Rust, 9));
      t.rect(11, 6, 13, 8, colour(Gold, 10));
      t.line(2, 12, 2, 14, colour(Brown, 6));
      t.line(13, 12, 13, 14, colour(Brown, 6));
      break;
    case 5:
      t.bevel(0, 3, 15, 6, Brown, 10);
      t.rect(2, 7, 3, 15, colour(Brown, 7));
      t.rect(12, 7, 13, 15, colour(Brown, 7));
      break;
    case 6:
      backWall(t, rng);
      // The darker arch is drawn first and the lighter one a pixel inside it, which leaves a frame
      // at the sides and top. Both end at row 15, so there is no frame along the bottom.
      arch(t, 2, 1, 13, 15, colour(Brown, 4));
      arch(t, 3, 2, 12, 15, colour(Brown, 8));
      for (int x = 5; x < 12; x += 3) t.line(x, 3, x, 15, colour(Brown, 6));
      t.line(3, 9, 12, 9, colour(Slate, 6));
      break;
    case 7:
      backWall(t, rng);
      // The frame, the boards and the joints at x = 5, 8 and 11 use the same columns as the arched
      // door above, so the two tiles join into one tall door when this one is placed underneath.
      // Change them together.
      t.rect(2, 0, 13, 15, colour(Brown, 4));
      t.rect(3, 0, 12, 15, colour(Brown, 8));
      for (int x = 5; x < 12; x += 3) t.line(x, 0, x, 15, colour(Brown, 6));
      t.line(3, 6, 12, 6, colour(Slate, 6));
      t.set(10, 3, colour(Gold, 13));
      t.set(10, 4, colour(Gold, 8));
      break;
    case 8:
      t.rect(7, 6, 8, 15, colour(Brown, 6));
      t.bevel(1, 1, 14, 6, Brown, 10);
      t.line(3, 3, 11, 3, colour(Brown, 5));
      t.line(3, 4, 9, 4, colour(Brown, 5));
      break;
    case 9:
      planks(t, rng, Brown, 7, 4, true);
      t.rect(0, 3, 9, 4, colour(Slate, 5));
      t.rect(0, 11, 9, 12, colour(Slate, 5));
      t.set(8, 3, colour(Slate, 10));
      t.set(8, 11, colour(Slate, 10));
      t.rect(12, 7, 13, 8, colour(Slate, 9));
      break;
    case 10:
      for (int x : {1, 6, 11}) {
        t.rect(x, 0, x + 3, 15, colour(Moss, 10));
        t.line(x, 0, x, 15, colour(Moss, 13));
        t.line(x + 3, 0, x + 3, 15, colour(Moss, 6));
        // The joints depend on x, so the three stalks do not line up: the upper joints are at rows
        // 6, 5 and 7 and the lower ones at 11, 10 and 9.
        t.line(x, 5 + x % 3, x + 3, 5 + x % 3, colour(Moss, 5));
        t.line(x, 12 - x % 4, x + 3, 12 - x % 4, colour(Moss, 5));
      }
      break;
    case 11:
      backWall(t, rng);
      t.rect(4, 0, 11, 15, colour(Brown, 8));
      t.line(4, 0, 4, 15, colour(Brown, 11));
      t.line(11, 0, 11, 15, colour(Brown, 5));
      t.rect(6, 4, 9, 5, colour(Slate, 8));
      t.rect(6, 11, 9, 12, colour(Slate, 8));
      break;
    default:
      t.rect(0, 0, 1, 15, colour(Brown, 8));
      t.rect(14, 0, 15, 15, colour(Brown, 8));
      t.line(2, 1, 13, 14, colour(Brown, 9));
      t.line(2, 2, 12, 14, colour(Brown, 6));
      t.line(13, 1, 2, 14, colour(Brown, 9));
      t.line(0, 0, 15, 0, colour(Brown, 10));
      break;
  }
}

// ---- Row 10: metal --------------------------------------------------------------------------------


void metalRow(int column, Tile& t, Rng& rng) {
  switch (column) {
    case 0: metalPlate(t, Grey, 9); break;
    case 1:
      metalPlate(t, Slate, 8);
      for (int x : {3, 11}) {
        for (int y : {3, 11}) rivetAt(t, x, y, Slate, 8);
      }
      break;
    case 2:
      metalPlate(t, Slate, 9);
      for (int x = 1; x < 16; x += 4) rivetAt(t, x, 2, Slate, 9);
      for (int x = 1; x < 16; x += 4) rivetAt(t, x, 12, Slate, 9);
      break;
    case 3:
      t.fill(colour(Grey, 8));
      for (int y = 0; y < 16; y += 4) {
        for (int x = 0; x < 16; x += 4) {
          // Odd rows of studs are shifted by half the spacing of 4. The furthest pixel is x = 12 +
          // 2 + 1 = 15 and y = 12 + 2 = 14, still on the tile.
          const int ox = (y / 4) % 2 == 0 ? 0 : 2;
          t.wrapAt(x + ox, y + 1, colour(Grey, 12));
          t.wrapAt(x + ox + 1, y + 2, colour(Grey, 5));
        }
      }
      break;
    case 4:
      t.fill(colour(Night, 1));
      // Bars two pixels wide at a spacing of four leave 2 x 2 holes onto the dark. The light line
      // is drawn last in each pass, so it also crosses the horizontal bar just laid.
      for (int i = 0; i < 16; i += 4) {
        t.rect(i, 0, i + 1, 15, colour(Slate, 8));
        t.rect(0, i, 15, i + 1, colour(Slate, 9));
        t.line(i, 0, i, 15, colour(Slate, 11));
      }
      break;
    case 5:
      metalPlate(t, Slate, 8);
      for (int y = 3; y < 13; y += 3) {
        t.line(2, y, 13, y, colour(Slate, 2));
        t.line(2, y + 1, 13, y + 1, colour(Slate, 11));
      }
      break;
    case 6:
      metalPlate(t, Teal, 7);
      t.line(7, 1, 7, 14, colour(Teal, 3));
      t.line(8, 1, 8, 14, colour(Teal, 10));
      for (int y : {2, 12}) {
        rivetAt(t, 3, y, Teal, 7);
        rivetAt(t, 11, y, Teal, 7);
      }
      break;
    case 7:
      metalPlate(t, Grey, 9);
      t.disc(8.0, 8.0, 3.5, colour(Grey, 7));
      t.disc(7.0, 7.0, 2.0, colour(Grey, 6));
      t.set(9, 10, colour(Grey, 12));
      t.set(10, 9, colour(Grey, 12));
      break;
    case 8:
      metalPlate(t, Grey, 8);
      for (int i = 0; i < 6; ++i) {
        const double x = rng.range(2, 13);
        const double y = rng.range(2, 13);
        // The radius is drawn as a whole number of tenths, so 8 becomes 0.8. The divisor must stay
        // 10.0, since dividing by an integer would cut the fraction off.
        t.disc(x, y, rng.range(8, 18) / 10.0, colour(Rust, 6 + rng.range(0, 2)));
      }
      break;
    case 9: metalPlate(t, Rust, 9); break;
    case 10: metalPlate(t, Gold, 10); break;
    case 11:
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          // Diagonal stripes four pixels wide: (3, 0) gives 0 and is gold, (4, 0) gives 1 and is
          // grey. The pattern repeats every 8 pixels, so stripes carry on unbroken into a
          // neighbouring tile.
          t.set(x, y, ((x + y) / 4) % 2 == 0 ? colour(Gold, 12) : colour(Grey, 2));
        }
      }
      break;
    default:
      metalPlate(t, Blue, 7);
      t.rect(4, 4, 11, 11, colour(Blue, 5));
      t.box(4, 4, 11, 11, colour(Blue, 10));
      break;
  }
}

// ---- Row 11: pipes on the back wall -------------------------------------------------------------

void pipe(Tile& t, bool up, bool down, bool left, bool right) {
  // The pipe's shading across its six-pixel width; symmetric, so bends can share it.
  const auto across = [](int d) {
    static constexpr int kShade[6] = {4, 9, 12, 11, 8, 4};
    return colour(Slate, kShade[std::clamp(d, 0, 5)]);
  };
  // The flags add up as 0 or 1. With two joins, up != down means one is vertical and the other
  // horizontal, which is a bend; left with right, or up with down, has the two equal and falls
  // through to the straight runs.
  const int joins = up + down + left + right;
  if (joins == 2 && up != down) {
    // An elbow: a quarter ring around the corner between its two open sides.
    const double cx = right ? 16.0 : 0.0;
    const double cy = down ? 16.0 : 0.0;
    // The ring lies between 5 and 11 pixels from the corner, the same six-pixel band as the
    // straight runs at 5..10, so bends meet them without a step. With the corner at (16, 16),
    // column 15 has d of about 10.5 at y = 5 and 5.5 at y = 10.
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
        if (d >= 5.0 && d < 11.0) t.set(x, y, across(static_cast<int>(d - 5.0)));
      }
    }
    return;
  }
  if (left || right) {
    // A side without a join stops at the far wall of the crossing pipe, at 5 or 10, instead of the
    // tile edge. A tee with no left arm therefore covers x 5..15.
    const int x0 = left ? 0 : 5;
    const int x1 = right ? 15 : 10;
    for (int x = x0; x <= x1; ++x) {
      for (int d = 0; d < 6; ++d) t.set(x, 5 + d, across(d));
    }
  }
  if (up || down) {
    const int y0 = up ? 0 : 5;
    const int y1 = down ? 15 : 10;
    for (int y = y0; y <= y1; ++y) {
      for (int d = 0; d < 6; ++d) t.set(5 + d, y, across(d));
    }
  }
  // The collar covers 4..11, one pixel more than the pipes on each side, and so hides the
  // crossing, where the vertical run has just cut through the shading of the horizontal one. It
  // must come last.
  if (joins > 2) {  // a copper collar where three or four pipes meet
    t.rect(4, 4, 11, 11, colour(Rust, 8));
    t.line(4, 4, 11, 4, colour(Rust, 12));
    t.line(4, 4, 4, 11, colour(Rust, 11));
    t.line(4, 11, 11, 11, colour(Rust, 5));
    t.line(11, 5, 11, 11, colour(Rust, 5));
  }
}

void pipeRow(int column, Tile& t, Rng& rng) {
  // pipe paints only its own pixels, so the wall has to be there first. In the calls below the
  // flags are up, down, left, right: columns 2..5 are the bends, 6..9 the tees and 10 the cross.
  backWall(t, rng);
  switch (column) {
    case 0: pipe(t, false, false, true, true); break;
    case 1: pipe(t, true, true, false, false); break;
    case 2: pipe(t, false, true, false, true); break;
    case 3: pipe(t, false, true, true, false); break;
    case 4: pipe(t, true, false, false, true); break;
    case 5: pipe(t, true, false, true, false); break;
    case 6: pipe(t, false, true, true, true); break;
    case 7: pipe(t, true, false, true, true); break;
    case 8: pipe(t, true, true, false, true); break;
    case 9: pipe(t, true, true, true, false); break;
    case 10: pipe(t, true, true, true, true); break;
    case 11:
      pipe(t, false, false, true, true);
      t.ring(7.5, 7.5, 5.0, 1.2, colour(Rust, 10));
      t.line(7, 3, 7, 12, colour(Rust, 9));
      t.line(3, 7, 12, 7, colour(Rust, 9));
      t.disc(7.5, 7.5, 1.2, colour(Rust, 13));
      break;
    default:
      pipe(t, true, true, false, false);
      t.disc(7.5, 7.5, 4.5, colour(Grey, 13));
      t.ring(7.5, 7.5, 4.6, 1.0, colour(Slate, 4));
      t.line(8, 8, 10, 5, colour(Rust, 8));
      t.set(8, 8, colour(Grey, 2));
      break;
  }
}

// ---- Row 12: machines -------------------------------------------------------------------------------

// A steel truss: two flanges with a zigzag web, open to what is behind it.
void girder(Tile& t, bool vertical) {
  // The truss is built on its own tile so that it can be turned without turning the background;
  // overlay then lays it on t. Both directions come from this single drawing.
  Tile g;
  g.rect(0, 1, 15, 3, colour(Rust, 9));
  g.line(0, 1, 15, 1, colour(Rust, 12));
  g.rect(0, 12, 15, 14, colour(Rust, 7));
  g.line(0, 14, 15, 14, colour(Rust, 4));
  // One zigzag takes 8 pixels, down from row 4 to row 11 and back up to row 4 at x0 + 8, where the
  // next begins. Two fill the tile, so girders placed side by side continue the web.
  for (int x0 = 0; x0 < 16; x0 += 8) {
    g.line(x0, 4, x0 + 4, 11, colour(Rust, 9));
    g.line(x0 + 1, 4, x0 + 5, 11, colour(Rust, 6));
    g.line(x0 + 4, 11, x0 + 8, 4, colour(Rust, 10));
    g.line(x0 + 5, 11, x0 + 9, 4, colour(Rust, 6));
  }
  for (int x = 3; x < 16; x += 8) {
    g.set(x, 2, colour(Rust, 13));
    g.set(x, 13, colour(Rust, 11));
  }
  if (vertical) g.transpose();
  overlay(t, g);
}

void conveyor(Tile& t, int part) {
  t.rect(0, 3, 15, 12, colour(Grey, 3));
  t.line(0, 3, 15, 3, colour(Grey, 9));
  t.line(0, 12, 15, 12, colour(Grey, 9));
  for (int x = 1; x < 16; x += 4) t.line(x, 4, x + 1, 4, colour(Gold, 11));
  for (int x = 0; x < 16; x += 6) cog(t, x + 3.0, 8.0, 3.0, Slate, 8);
  // Parts 0 and 2 are the left and right ends of the belt, and part 1 is the middle. An end is
  // rounded by putting sky over the outer half wherever it lies more than 5.2 pixels from (8,
  // 7.5). For part 0, row 7 keeps the belt from x = 3, and row 3 from x = 5.
  if (part != 1) {
    Tile s;
    emptySky(s);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const double d = std::hypot(x + 0.5 - 8.0, y - 7.5);
        const bool outside = part == 0 ? (x < 8 && d > 5.2) : (x >= 8 && d > 5.2);
        if (outside) t.set(x, y, s.at(x, y));
      }
    }
  }
}

void machineRow(int column, Tile& t, Rng& rng) {
  // Column 1 has no case of its own: it is tile 157 (12 * 13 + 1), kBombOverlayTile, which
  // drawNamedTile draws. It would otherwise share the default with column 12.
  switch (column) {
    case 0:
      emptySky(t);
      girder(t, false);
      break;
    case 2:
      emptySky(t);
      girder(t, true);
      break;
    case 3:
      emptySky(t);
      t.rect(0, 0, 15, 1, colour(Rust, 9));
      t.rect(0, 14, 15, 15, colour(Rust, 6));
      for (int i = 0; i < 2; ++i) {
        t.line(0, 2 + i, 15, 13 + i - 1, colour(Rust, 9 - i * 3));
        t.line(15, 2 + i, 0, 13 + i - 1, colour(Rust, 9 - i * 3));
      }
      break;
    case 4:
      backWall(t, rng);
      cog(t, 8.0, 8.0, 7.4, Slate, 9);
      break;
    case 5:
      backWall(t, rng);
      cog(t, 5.0, 5.0, 4.6, Gold, 9);
      cog(t, 11.5, 11.0, 4.6, Rust, 9);
      break;
    case 6:
    case 7:
    case 8: conveyor(t, column - 6); break;
    case 9:
      metalPlate(t, Slate, 7);
      t.disc(7.5, 7.5, 6.0, colour(Grey, 2));
      for (int i = 0; i < 4; ++i) {
        // Four blades a quarter turn apart. Steps of half a pixel along r leave no gaps, and a
        // second, dimmer run 0.35 radians further on gives the blade its width. r stops at 5.0,
        // inside the dark disc of radius 6, and the hub drawn afterwards covers the inner ends.
        const double a = i * std::numbers::pi / 2 + 0.4;
        for (double r = 1.0; r < 5.5; r += 0.5) {
          t.set(static_cast<int>(7.5 + r * std::cos(a)), static_cast<int>(7.5 + r * std::sin(a)),
                colour(Slate, 11));
          t.set(static_cast<int>(7.5 + r * std::cos(a + 0.35)),
                static_cast<int>(7.5 + r * std::sin(a + 0.35)), colour(Slate, 9));
        }
      }
      t.disc(7.5, 7.5, 1.3, colour(Rust, 9));
      break;
    case 10:
      metalPlate(t, Slate, 6);
      for (int i = 0; i < 3; ++i) {
        const Ramp lamp = i == 0 ? Rust : (i == 1 ? Gold : Green);
        t.disc(3.5 + i * 4.0, 7.5, 1.6, colour(lamp, 11));
        t.set(3 + i * 4, 7, colour(lamp, 15));
      }
      break;
    case 11:
      metalPlate(t, Slate, 6);
      t.rect(2, 3, 13, 11, colour(Green, 2));
      for (int y = 4; y < 11; y += 2) {
        // The text lines vary in length but end at x = 12 at the latest, inside the screen's right
        // edge at 13.
        const int length = rng.range(3, 9);
        t.line(3, y, 3 + length, y, colour(Green, 11));
      }
      t.rect(3, 13, 5, 13, colour(Rust, 10));
      break;
    default:
      metalPlate(t, Slate, 7);
      t.disc(4.5, 5.5, 2.0, colour(Rust, 10));
      t.disc(11.0, 5.5, 2.0, colour(Green, 10));
      t.set(4, 4, colour(Rust, 14));
      t.set(10, 4, colour(Green, 14));
      t.rect(3, 10, 12, 11, colour(Grey, 2));
      t.rect(3, 10, 7, 11, colour(Gold, 11));
      break;
  }
}

}  // namespace

// Overwrites the whole tile and takes no random numbers, so all sky pixels match between tiles.
// Callers that want sky in just part of a tile draw it on a scratch tile and copy from there, and
// the others call it before anything else.
void emptySky(Tile& t) {
  t.fill(colour(Night, 1));
  t.set(3, 4, colour(Night, 4));
  t.set(12, 9, colour(Night, 3));
  t.set(8, 13, colour(Night, 3));
}

void redBrick(Tile& t, Rng& rng) {
  masonry(t, rng, {.ramp = Rust, .face = 8, .mortar = colour(Grey, 6)});
}

// The dark wall behind pillars, doors, pipes and cogs. Its low shades keep the objects in front
// readable, so a lighter face here affects several rows at once.
void backWall(Tile& t, Rng& rng) {
  masonry(t, rng, {.ramp = Slate, .face = 4, .mortar = colour(Slate, 2), .courseHeight = 8,
                   .blockLength = 8, .texture = 0});
}

// The specks are three shades above base, so base must leave that much room at the top of the
// ramp.
void caveRock(Tile& t, Rng& rng, int base) {
  texture(t, rng, Slate, base, 2, 4);
  speckle(t, rng, colour(Slate, base + 3), 4);
}

// The mortar is five shades below the face, so face must be at least 5; the darkest blocks in
// stoneRow use exactly 5, which gives shade 0.
void stoneBlocks(Tile& t, Rng& rng, Ramp ramp, int face) {
  masonry(t, rng, {.ramp = ramp, .face = face, .mortar = colour(ramp, face - 5), .courseHeight = 8,
                   .blockLength = 8});
}

// Uses shades from face - 3 to face + 4 beyond the bevel's own. The rows here pass faces of 6 to
// 10, so these run from 3 to 14. The grooves lie at y = 3, 6, 9 and 12, and the corner dots are
// light at the top and dark at the bottom.
void metalPlate(Tile& t, Ramp ramp, int face) {
  t.bevel(0, 0, 15, 15, ramp, face);
  for (int y = 3; y < 13; y += 3) t.line(2, y, 13, y, colour(ramp, face + 1));
  t.set(2, 2, colour(ramp, face + 4));
  t.set(13, 2, colour(ramp, face + 4));
  t.set(2, 13, colour(ramp, face - 3));
  t.set(13, 13, colour(ramp, face - 3));
}

// Expects a row from 0 to 12, which drawTerrainTile ensures; the default stands for row 12 and
// would also take any other value.
void drawFirstRows(int row, int column, Tile& t, Rng& rng) {
  switch (row) {
    case 0: basicRow(column, t, rng); break;
    case 1: brickRow(column, t, rng); break;
    case 2: brickColourRow(column, t, rng); break;
    case 3: stoneRow(column, t, rng); break;
    case 4: pillarRow(column, t, rng); break;
    case 5: earthRow(column, t, rng); break;
    case 6: grassRow(column, t, rng); break;
    case 7: foliageRow(column, t, rng); break;
    case 8: woodRow(column, t, rng); break;
    case 9: woodStructureRow(column, t, rng); break;
    case 10: metalRow(column, t, rng); break;
    case 11: pipeRow(column, t, rng); break;
    default: machineRow(column, t, rng); break;
  }
}

void drawTerrainTile(int n, Tile& t) {
  // The seed depends on n alone, so a tile looks the same however often and in whatever order the
  // sheet is drawn. Adding or removing a random draw inside one tile changes the rest of that tile
  // but no other. The product may overflow, which is well defined for unsigned numbers and simply
  // wraps.
  Rng rng(0xB51A5EEDULL + static_cast<uint64_t>(n) * 0x9E3779B97F4A7C15ULL);
  t.fill(0);
  // The sheet is 13 tiles wide, so 82 becomes row 6, column 4. n must not be negative: the
  // remainder would be negative too, and the row functions use column unchecked.
  const int row = n / 13;
  const int column = n % 13;
  // Tiles 0..168 are drawn by the rows above, 169..428 by the middle rows and anything from 429 on
  // by the later ones.
  if (row <= 12) {
    drawFirstRows(row, column, t, rng);
  } else if (row <= 32) {
    drawMiddleRows(row, column, t, rng);
  } else {
    drawLaterRows(row, column, t, rng);
  }
}

}  // namespace brimstack::art
