// Sheet rows 13..32 of the terrain: climbables, water, lava, swamp, day and night skies, castle
// walls, caves, snow, desert, crystals, castle outside, temple, lights, dungeon props, banners,
// plants, hazards, ledges and bonus blocks.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstdlib>

#include "tools/terrain_art.h"
#include "tools/terrain_kit.h"

namespace brimstack::art {

namespace {

// Paints 16 by 16 pixel tiles in code, picking the picture from a row and a column of the sheet.
// Control enters through drawMiddleRows, which chooses a row function; that function switches on
// the column, and default takes a column with no case of its own. Tiles are built back to front: a
// backdrop such as sky, wall or rock goes down first and later calls overwrite its pixels, so the
// order of calls is part of the picture. Several tiles copy pixels from a scratch Tile, often to
// put sky back over something already drawn. The Rng is shared by reference, so adding or removing
// a draw changes the random marks that follow it.
const uint8_t kDark = colour(Grey, 1);

// ---- Row 13: things to climb ----------------------------------------------------------------------




void climbRow(int column, Tile& t, Rng& rng) {
  // The sky goes down for every column, even those that then cover it with backWall or redBrick,
  // so the cases that draw just a rope, chain or vine need no backdrop of their own.
  emptySky(t);
  switch (column) {
    case 0: ladder(t, Slate, 10, 2, 13); break;
    case 1:
      rope(t, 2, Sand);
      rope(t, 12, Sand);
      // Rungs land on rows 3, 8 and 13, two pixels thick, and span columns 4 to 11 between the two
      // ropes drawn just before.
      for (int y = 3; y < 16; y += 5) t.bevel(4, y, 11, y + 1, Brown, 8);
      break;
    case 2:
      backWall(t, rng);
      ladder(t, Brown, 9, 2, 13);
      break;
    case 3: rope(t, 7, Sand); break;
    case 4: chain(t, 6); break;
    case 5: vine(t, rng, 7); break;
    case 6:
      ladder(t, Brown, 9, 2, 13);
      t.rect(0, 0, 15, 5, colour(Night, 1));
      {
        // The sky is drawn on a scratch tile and just rows 0 to 5 are copied, which cuts the
        // ladder off at row 6 and keeps the part below. Calling emptySky on t here would paint
        // over the ladder as well.
        Tile s;
        emptySky(s);
        for (int y = 0; y < 6; ++y) {
          for (int x = 0; x < 16; ++x) t.set(x, y, s.at(x, y));
        }
      }
      // These two stubs restore the tops of the side rails on rows 4 and 5, so they must follow
      // the sky copy that wiped those rows.
      t.rect(2, 4, 3, 5, colour(Brown, 11));
      t.rect(12, 4, 13, 5, colour(Brown, 11));
      break;
    case 7:
      t.rect(6, 0, 9, 15, colour(Grey, 11));
      t.line(6, 0, 6, 15, colour(Grey, 14));
      t.line(9, 0, 9, 15, colour(Grey, 6));
      break;
    case 8:
      for (int i = 0; i < 16; i += 4) {
        t.line(i, 0, i + 8, 15, colour(Sand, 9));
        t.line(i + 8, 0, i, 15, colour(Sand, 7));
      }
      // Starting at -8 brings in the cords that cross the left edge: i = -4 gives one from (-4, 0)
      // to (4, 15), which enters the tile about halfway down. The spacing of 4 divides 16, so the
      // net meets itself at the side of a neighbouring copy.
      for (int i = -8; i < 16; i += 4) {
        t.line(i, 0, i + 8, 15, colour(Sand, 9));
        t.line(i + 8, 0, i, 15, colour(Sand, 7));
      }
      break;
    case 9:
      t.rect(5, 0, 10, 15, colour(Green, 8));
      t.line(5, 0, 5, 15, colour(Green, 11));
      t.line(10, 0, 10, 15, colour(Green, 5));
      t.line(7, 0, 7, 15, colour(Green, 10));
      // The leaves alternate down the stem: y takes the values 2 and 9, which puts left leaves at
      // rows 3 and 10 and right ones at rows 6 and 13.
      for (int y = 2; y < 16; y += 7) {
        t.disc(3.0, y + 1.0, 2.0, colour(Green, 10));
        t.disc(12.5, y + 4.0, 2.0, colour(Green, 9));
      }
      break;
    case 10:
      redBrick(t, rng);
      ladder(t, Slate, 10, 2, 13);
      break;
    case 11:
      backWall(t, rng);
      rope(t, 7, Sand);
      break;
    default:
      backWall(t, rng);
      chain(t, 6);
      break;
  }
}

// ---- Row 14: water --------------------------------------------------------------------------------

void waterRow(int column, Tile& t, Rng& rng) {
  // In this row the tiles that lay down a backdrop first give liquid a row number (4, 6 or 3) as
  // its fifth argument, leaving the backdrop visible above it. The others pass -1 and draw nothing
  // beforehand.
  switch (column) {
    case 0:
      emptySky(t);
      liquid(t, rng, Blue, 8, 4, 1);
      break;
    case 1: liquid(t, rng, Blue, 7, -1, 9); break;
    case 2: liquid(t, rng, Blue, 5, -1, 6); break;
    case 3:
      for (int x = 0; x < 16; ++x) {
        // The base shade depends on the column alone: (x * 5) % 7 is 0 to 6, halved to 0 to 3, so
        // s is 8 to 11. That makes vertical bands. Adding 4 for a streak gives 15 at most, the
        // highest shade used in these tiles, so a larger base would need a smaller step.
        const int s = 8 + ((x * 5) % 7) / 2;
        for (int y = 0; y < 16; ++y) {
          // A streak is two bright rows in every nine, and x * 3 moves it up three rows from one
          // column to the next, so the dashes don't line up into horizontal stripes.
          t.set(x, y, colour(Blue, ((y + x * 3) % 9 < 2) ? s + 4 : s));
        }
      }
      break;
    case 4:
      liquid(t, rng, Blue, 7, -1, 2);
      for (int x = 0; x < 16; ++x) {
        // The foam depth cycles through 3, 6, 5 and 4 rows as x goes up, giving a ragged lower
        // edge. With at most 6 rows, 14 - y runs from 14 down to 9, so the foam darkens towards
        // the water.
        const int foam = 3 + (x * 7) % 4;
        for (int y = 0; y < foam; ++y) t.set(x, y, colour(Blue, 14 - y));
      }
      speckle(t, rng, kWhite, 6, 0, 0, 15, 7);
      break;
    case 5:
      liquid(t, rng, Blue, 7, -1, 4);
      // Four bubbles with shrinking radii: 1.8, 1.6, 1.4 and 1.2. Taking x and y in separate
      // statements fixes the order of the two draws, which would be unspecified if both were
      // arguments of one call.
      for (int i = 0; i < 4; ++i) {
        const double x = rng.range(3, 12);
        const double y = rng.range(2, 13);
        t.ring(x, y, 1.8 - i * 0.2, 1.0, colour(Blue, 13));
        t.set(static_cast<int>(x) - 1, static_cast<int>(y) - 1, kWhite);
      }
      break;
    case 6:
      liquid(t, rng, Blue, 7, -1, 7);
      for (int x : {3, 11}) {
        // The stalk sways by a pixel every three rows, because (y / 3) % 2 flips at rows 6, 9, 12
        // and 15.
        for (int y = 4; y < 16; ++y) t.set(x + (y / 3) % 2, y, colour(Green, 7));
      }
      break;
    case 7:
    case 8: {
      liquid(t, rng, Blue, 7, -1, 3);
      for (int y = 0; y < 16; ++y) {
        // The shore slopes from 10 sand pixels on row 0 to 1 on row 14 and none on row 15, where y
        // * 2 / 3 reaches 10. The foam pixel sits at the first column after the sand, and the test
        // on edge leaves it out on that last row.
        const int edge = 10 - y * 2 / 3;
        for (int x = 0; x < std::max(0, edge); ++x) t.set(x, y, colour(Sand, 9 + (x + y) % 2));
        if (edge > 0) t.set(edge, y, colour(Blue, 13));
      }
      // Column 8 is the same beach mirrored after it is finished, so a change to the slope or the
      // foam serves both shores.
      if (column == 8) t.flipHorizontal();
      break;
    }
    case 9:
      liquid(t, rng, Teal, 9, -1, 5);
      t.line(2, 4, 7, 6, colour(Teal, 14));
      t.line(9, 10, 13, 9, colour(Teal, 14));
      break;
    case 10:
      emptySky(t);
      liquid(t, rng, Blue, 8, 6, 2);
      // The log is drawn after the water and covers rows 3 to 6, so it hides the surface at row 6
      // and stands three rows above it. The disc puts a pale cut end on its right side.
      t.bevel(1, 3, 14, 6, Brown, 8);
      t.disc(14.0, 4.5, 1.5, colour(Sand, 9));
      break;
    case 11:
      liquid(t, rng, Blue, 7, -1, 11);
      // The fish faces right: a round body at the centre, a tail built from separate pixels down
      // to column 3, and a dark eye at column 9. The eye comes last because it lies inside the
      // body.
      t.disc(8.0, 8.0, 2.6, colour(Fire, 11));
      t.rect(5, 7, 6, 9, colour(Fire, 11));
      t.set(3, 6, colour(Fire, 10));
      t.set(3, 10, colour(Fire, 10));
      t.set(4, 7, colour(Fire, 10));
      t.set(4, 9, colour(Fire, 10));
      t.set(9, 7, kDark);
      break;
    default:
      earth(t, rng, 6);
      liquid(t, rng, Blue, 9, 3, 0);
      // A shallow puddle results from layering: water is drawn from row 3, then rows 6 to 15 are
      // covered with earth and rows 0 to 2 with sky, so water stays on rows 3 to 5. A new earth
      // tile is made for each row and supplies that row alone. The rng goes into all ten calls, so
      // moving earth out of the loop can change both the ground and later draws.
      for (int y = 6; y < 16; ++y) {
        Tile e;
        earth(e, rng, 6);
        for (int x = 0; x < 16; ++x) t.set(x, y, e.at(x, y));
      }
      {
        Tile s;
        emptySky(s);
        for (int y = 0; y < 3; ++y) {
          for (int x = 0; x < 16; ++x) t.set(x, y, s.at(x, y));
        }
      }
      break;
  }
}

// ---- Row 15: lava and fire ----------------------------------------------------------------------

void lavaRow(int column, Tile& t, Rng& rng) {
  switch (column) {
    case 0:
      caveRock(t, rng, 3);
      liquid(t, rng, Fire, 8, 5, 2);
      break;
    case 1: liquid(t, rng, Fire, 7, -1, 8); break;
    case 2:
      for (int x = 0; x < 16; ++x) {
        for (int y = 0; y < 16; ++y) {
          // Bright streaks fill two rows in eight. Eight divides 16, so the streaks run on
          // unbroken when this tile is stacked on itself. Between them x % 3 gives columns of
          // shade 8, 9 and 10.
          t.set(x, y, colour(Fire, ((y + x * 5) % 8 < 2) ? 13 : 8 + (x % 3)));
        }
      }
      break;
    case 3:
      liquid(t, rng, Fire, 7, -1, 1);
      t.disc(5.0, 6.0, 2.2, colour(Fire, 12));
      t.disc(5.0, 6.0, 1.0, colour(Fire, 15));
      t.disc(11.0, 11.0, 1.6, colour(Fire, 12));
      break;
    case 4:
      caveRock(t, rng, 4);
      crack(t, rng, 4, 0, 16, colour(Fire, 11));
      crack(t, rng, 11, 3, 13, colour(Fire, 10));
      break;
    case 5:
      t.fill(colour(Fire, 11));
      // The last argument matches the fill beneath, so the gaps between the stones and the ground
      // under them show the same glow.
      cobbles(t, rng, Grey, 4, 4, colour(Fire, 11));
      break;
    case 6:
      liquid(t, rng, Fire, 8, -1, 4);
      for (int y = 0; y < 16; ++y) {
        // The rock bank on the left narrows going down: 7 pixels on row 0, one fewer every three
        // rows, 2 on row 15. As with the puddle in waterRow, each row is cut from its own freshly
        // drawn rock tile.
        const int edge = 7 - y / 3;
        Tile r;
        caveRock(r, rng, 4);
        for (int x = 0; x < edge; ++x) t.set(x, y, r.at(x, y));
      }
      break;
    case 7:
      masonry(t, rng, {.ramp = Grey, .face = 4, .mortar = colour(Fire, 11)});
      break;
    case 8:
      texture(t, rng, Grey, 5, 1);
      speckle(t, rng, colour(Fire, 12), 7);
      speckle(t, rng, colour(Fire, 15), 3);
      break;
    case 9:
      t.fill(colour(Night, 1));
      flame(t, Fire, 4.0, 15, 11, 3.6);
      flame(t, Fire, 11.0, 15, 13, 3.8);
      break;
    case 10:
      caveRock(t, rng, 4);
      // Blacking out rows 0 to 9 turns the full rock tile into a floor that starts at row 10, and
      // the flame is then placed on that edge.
      t.rect(0, 0, 15, 9, colour(Night, 1));
      flame(t, Fire, 7.5, 10, 9, 6.0);
      break;
    case 11:
      t.fill(colour(Night, 1));
      // Three overlapping discs make the smoke. The smallest and lightest goes last, up and to the
      // left of the one beneath it, and reads as its lit side.
      t.disc(5.0, 10.0, 3.5, colour(Grey, 5));
      t.disc(10.0, 6.0, 3.8, colour(Grey, 6));
      t.disc(9.0, 5.0, 2.0, colour(Grey, 8));
      break;
    default:
      t.fill(colour(Grey, 2));
      cobbles(t, rng, Fire, 6, 16, colour(Grey, 2));
      break;
  }
}

// ---- Row 16: acid, swamp, mud -----------------------------------------------------------------------

void swampRow(int column, Tile& t, Rng& rng) {
  switch (column) {
    case 0:
      backWall(t, rng);
      liquid(t, rng, Green, 9, 5, 3);
      break;
    case 1: liquid(t, rng, Green, 8, -1, 2); break;
    case 2:
      emptySky(t);
      liquid(t, rng, Moss, 7, 5, 6);
      break;
    case 3: liquid(t, rng, Moss, 6, -1, 1); break;
    case 4: texture(t, rng, Soil, 4, 2); speckle(t, rng, colour(Soil, 9), 5); break;
    case 5:
      emptySky(t);
      liquid(t, rng, Soil, 5, 4, 0);
      break;
    case 6:
      backWall(t, rng);
      // The barrel is shaded as if lit from the left, with a bright line on column 3 and a dark
      // one on column 12. The hoops are drawn after those lines so that they run across the full
      // width.
      t.rect(3, 2, 12, 15, colour(Gold, 9));
      t.line(3, 2, 3, 15, colour(Gold, 12));
      t.line(12, 2, 12, 15, colour(Gold, 5));
      t.rect(3, 5, 12, 5, colour(Gold, 6));
      t.rect(3, 12, 12, 12, colour(Gold, 6));
      t.disc(7.5, 8.5, 2.0, colour(Grey, 2));
      t.set(7, 8, colour(Green, 12));
      t.rect(4, 1, 8, 2, colour(Green, 11));
      break;
    case 7:
      liquid(t, rng, Moss, 7, -1, 5);
      for (int x : {3, 7, 12}) {
        // The stem top is 2 + x % 3, which gives rows 2, 3 and 2 for the three reeds. The brown
        // head uses the same expression for its first row, so both have to change together.
        t.line(x, 2 + x % 3, x, 15, colour(Green, 8));
        t.rect(x, 2 + x % 3, x + 1, 5 + x % 3, colour(Brown, 6));
      }
      break;
    case 8: texture(t, rng, Sand, 9, 2, 8); break;
    case 9:
      liquid(t, rng, Purple, 3, -1, 4);
      t.line(3, 5, 8, 5, colour(Teal, 9));
      t.line(8, 5, 10, 6, colour(Pink, 9));
      break;
    case 10:
      stoneBlocks(t, rng, Grey, 7);
      for (int x : {2, 7, 12}) {
        const int length = 4 + x % 5;
        t.line(x, 0, x, length, colour(Green, 10));
        t.disc(x, length + 0.5, 1.0, colour(Green, 12));
      }
      break;
    case 11:
      backWall(t, rng);
      // Both drops are shown in mid-fall: the line ends at row 2 and the disc hangs around row 6,
      // with wall visible between them.
      for (int x : {4, 11}) {
        t.line(x, 0, x, 2, colour(Blue, 9));
        t.disc(x, 6.0, 1.0, colour(Blue, 10));
      }
      t.set(4, 12, colour(Blue, 8));
      break;
    default:
      liquid(t, rng, Moss, 6, -1, 8);
      t.ring(5.0, 6.0, 2.5, 1.0, colour(Moss, 11));
      t.ring(11.0, 11.0, 1.8, 1.0, colour(Moss, 11));
      break;
  }
}

// ---- Row 17: day sky ----------------------------------------------------------------------------

void cloudPart(Tile& t, int part) {
  // Three tiles of one cloud on a blue sky; part 3 is a small cloud of its own.
  skyGradient(t, Blue, 11, 12);
  // Parts 0 to 2 are windows onto one canvas 48 pixels wide. Adding part * 16 to x puts the pixel
  // on that canvas, so the circles carry on across tile borders and the three tiles must stand
  // side by side in column order. The cloud reaches from about 4 to 41 on the canvas, so it closes
  // before either outer edge.
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      bool inside = false;
      bool shade = false;
      if (part < 3) {
        const double gx = part * 16 + x + 0.5;
        const double gy = y + 0.5;
        // Each entry is centre x, centre y and radius in canvas pixels. A pixel belongs to the
        // cloud if one or more circles contain it.
        const double puffs[4][3] = {{10, 10, 6}, {22, 7, 8}, {34, 9, 7}, {24, 12, 9}};
        for (const auto& p : puffs) {
          const double d = std::hypot(gx - p[0], gy - p[1]);
          // The limit of 14.5 cuts the circles off level after row 13, which gives the cloud a
          // flat base.
          if (d <= p[2] && gy < 14.5) {
            inside = true;
            // Shade starts a little under half a radius below a circle's centre and sticks once
            // set, whichever circle comes next. For the second circle the limit is 7 + 8 * 0.45 =
            // 10.6, so it shades from row 11 down. For the fourth it is 16.05, below the flat
            // base, so that circle adds body but no shade.
            if (gy > p[1] + p[2] * 0.45) shade = true;
          }
        }
      } else {
        const double d1 = std::hypot(x - 5.5, y - 9.0);
        const double d2 = std::hypot(x - 10.0, y - 8.0);
        // The small cloud is two circles cut off after row 10. With shade starting past row 9, row
        // 10 is its single grey row. The shade flag is also set outside the cloud, which has no
        // effect because it is read just for inside pixels.
        inside = (d1 < 3.5 || d2 < 4.0) && y < 11;
        shade = y > 9;
      }
      if (inside) t.set(x, y, shade ? colour(Slate, 12) : colour(Grey, 15));
    }
  }
}

void daySkyRow(int column, Tile& t, Rng& rng) {
  switch (column) {
    case 0: skyGradient(t, Blue, 11, 11); break;
    case 1: skyGradient(t, Blue, 12, 12); break;
    case 2: skyGradient(t, Blue, 12, 14); break;
    case 3: skyGradient(t, Fire, 9, 13); break;
    case 4:
    case 5:
    case 6:
    // Columns 4 to 7 become parts 0 to 3, the numbering cloudPart expects.
    case 7: cloudPart(t, column - 4); break;
    case 8:
      skyGradient(t, Blue, 11, 12);
      t.rect(0, 6, 15, 15, colour(Grey, 15));
      for (int x = 0; x < 16; ++x) {
        // The absolute sine has a period of 8 pixels, so two humps fit the tile and the bank joins
        // its neighbour. At x = 0 and x = 8 the top is row 6, and at x = 4 it is row 4.
        const int bump = 6 - static_cast<int>(std::lround(2.0 * std::abs(std::sin(x * std::numbers::pi / 8.0))));
        t.rect(x, bump, x, 6, colour(Grey, 15));
      }
      t.rect(0, 12, 15, 15, colour(Slate, 12));
      break;
    case 9:
      skyGradient(t, Blue, 11, 12);
      t.disc(7.5, 7.5, 6.0, colour(Gold, 12));
      t.disc(7.5, 7.5, 4.5, colour(Gold, 14));
      t.disc(6.5, 6.5, 2.0, colour(Gold, 15));
      break;
    case 10:
      skyGradient(t, Blue, 11, 12);
      t.paint({"K...K", ".K.K.", "..K.."}, {{'K', colour(Slate, 4)}}, 2, 4);
      t.paint({"K.K", ".K."}, {{'K', colour(Slate, 4)}}, 10, 9);
      break;
    case 11:
      skyGradient(t, Blue, 11, 13);
      for (int x = 0; x < 16; ++x) {
        // Adding the absolute sine to a row number pushes the outline down, so the sharp zeros of
        // the curve become pointed peaks. At x = 8 the sine is 0 and the peak is on row 9; around
        // x = 2 it is close to 1 and the valley lies on row 12.
        const int top = 9 + static_cast<int>(std::lround(3.0 * std::abs(std::sin((x + 3) * std::numbers::pi / 11.0))));
        for (int y = top; y < 16; ++y) t.set(x, y, colour(Slate, y == top ? 10 : 8));
      }
      (void)rng;
      break;
    default: skyGradient(t, Pink, 10, 13); break;
  }
}

// ---- Row 18: night sky ----------------------------------------------------------------------------

void nightSkyRow(int column, Tile& t, Rng& rng) {
  // This base sky is drawn for every column, including those that replace it, so its use of the
  // rng comes before anything a case draws.
  sky(t, rng, Night, 2, 0, 0);
  switch (column) {
    case 0: break;
    case 1: sky(t, rng, Night, 2, 6, 10); break;
    case 2:
      t.disc(7.5, 7.5, 5.0, colour(Sand, 13));
      t.disc(6.0, 6.0, 1.2, colour(Sand, 10));
      t.disc(9.5, 9.0, 1.5, colour(Sand, 10));
      t.set(8, 5, colour(Sand, 11));
      break;
    case 3:
      t.disc(7.5, 7.5, 5.0, colour(Sand, 13));
      // The crescent is a full moon with a second disc bitten out of it. That disc uses Night 2,
      // the same ramp and number given to sky above, so the two must be changed together or the
      // bite shows as a dark ball.
      t.disc(10.0, 6.0, 4.6, colour(Night, 2));
      break;
    case 4:
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          // Distance inside a tilted ellipse: 8 pixels half width, 4 half height, with the centre
          // line dropping one row for every two columns. The shade 6 - d * 4 is cut to a whole
          // number, so it runs from 5 at the middle down to 2 at the rim.
          const double d = std::hypot((x - 7.5) / 8.0, (y - 7.5 - (x - 7.5) * 0.5) / 4.0);
          if (d < 1.0) t.set(x, y, colour(Purple, static_cast<int>(6 - d * 4)));
        }
      }
      t.set(7, 8, colour(Pink, 14));
      break;
    case 5:
      for (int x = 0; x < 16; ++x) {
        // The wave repeats after 16 pixels, so the band continues into a copy beside it. At the
        // extremes 2.5 rounds away from zero to 3, so mid lies between rows 4 and 10, and the band
        // with its 3 rows either side stays within rows 1 to 13. The shade falls from 7 in the
        // middle to 4 at its edges.
        const int mid = 7 + static_cast<int>(std::lround(2.5 * std::sin(x * std::numbers::pi / 8.0)));
        for (int y = mid - 3; y <= mid + 3; ++y) {
          t.set(x, y, colour(Green, 7 - std::abs(y - mid)));
        }
      }
      break;
    case 6:
      // The trail brightens towards its head, from shade 8 at (3, 3) to 13 at (8, 8), and the
      // white pixel follows on the same diagonal.
      for (int i = 0; i < 6; ++i) t.set(3 + i, 3 + i, colour(Night, 8 + i));
      t.set(9, 9, kWhite);
      t.set(10, 10, colour(Night, 15));
      break;
    case 7: skyGradient(t, Purple, 2, 6); break;
    case 8: sky(t, rng, Night, 3, 14, 11); break;
    case 9: {
      const int stars[4][2] = {{3, 4}, {7, 2}, {11, 6}, {9, 12}};
      // Four stars need three links, hence the limit of 3 with i + 1 as the far end. The stars are
      // set after the lines, which would otherwise dim them at the joints.
      for (int i = 0; i < 3; ++i) {
        t.line(stars[i][0], stars[i][1], stars[i + 1][0], stars[i + 1][1], colour(Night, 5));
      }
      for (const auto& s : stars) t.set(s[0], s[1], colour(Night, 15));
      break;
    }
    case 10:
      t.disc(7.5, 7.5, 3.6, colour(Rust, 9));
      t.disc(6.5, 6.5, 1.5, colour(Rust, 12));
      // The ring is drawn over the finished planet, so it passes in front of the disc.
      t.line(1, 10, 14, 5, colour(Sand, 11));
      t.line(2, 10, 14, 6, colour(Sand, 7));
      break;
    case 11:
      t.disc(5.0, 9.0, 4.0, colour(Night, 4));
      t.disc(10.0, 8.0, 4.8, colour(Night, 5));
      t.disc(9.0, 10.0, 4.0, colour(Night, 4));
      break;
    default:
      for (int x = 0; x < 16; x += 4) {
        // Four buildings, 4 pixels wide, get heights 4, 9, 7 and 5 from (x * 3) % 7. The result
        // depends on x alone, so the skyline is the same every time.
        const int height = 4 + (x * 3) % 7;
        t.rect(x, 16 - height, x + 3, 15, colour(Night, 1));
        for (int y = 17 - height; y < 15; y += 2) {
          // The remainder test leaves some windows dark. In the building at x = 4, height 9, y
          // takes 8, 10, 12 and 14; x + y divides by 3 for the first and last, so the lit ones are
          // on rows 10 and 12. Steps of 2 keep y odd or even within a building, so its windows
          // share one column.
          if ((x + y) % 3 != 0) t.set(x + 1 + (y % 2), y, colour(Gold, 11));
        }
      }
      break;
  }
}

// ---- Row 19: castle interior walls ---------------------------------------------------------------


void castleWallRow(int column, Tile& t, Rng& rng) {
  backWall(t, rng);
  switch (column) {
    case 0: break;
    case 1:
      // The window is two arches: a dark one, then the night opening one pixel smaller on each
      // side, so the first remains as a frame. The bars have to follow both.
      arch(t, 4, 2, 11, 13, colour(Slate, 1));
      arch(t, 5, 3, 10, 12, colour(Night, 6));
      t.line(7, 3, 7, 12, colour(Slate, 2));
      t.line(5, 8, 10, 8, colour(Slate, 2));
      t.disc(9.0, 5.0, 1.0, colour(Sand, 14));
      break;
    case 2: arch(t, 3, 1, 12, 15, colour(Night, 0)); break;
    case 3: bannerOn(t, Rust, 5, 10); break;
    case 4:
      t.rect(4, 3, 11, 8, colour(Blue, 8));
      for (int y = 9; y < 14; ++y) t.line(4 + (y - 8), y, 11 - (y - 8), y, colour(Blue, 8));
      t.line(7, 3, 7, 12, colour(Gold, 12));
      t.line(8, 3, 8, 12, colour(Gold, 9));
      t.line(4, 6, 11, 6, colour(Gold, 11));
      break;
    case 5:
      // The picture is stacked inward: a gold frame, a blue sky inset by one pixel, then ground
      // over its lower three rows and a sun over the sky.
      t.rect(3, 3, 12, 12, colour(Gold, 8));
      t.rect(4, 4, 11, 11, colour(Blue, 10));
      t.rect(4, 9, 11, 11, colour(Green, 7));
      t.disc(9.0, 6.0, 1.2, colour(Gold, 14));
      break;
    case 6:
      t.rect(6, 9, 9, 10, colour(Slate, 8));
      t.rect(7, 6, 8, 8, colour(Brown, 5));
      t.line(6, 11, 9, 11, colour(Slate, 5));
      break;
    case 7:
      chain(t, 3);
      chain(t, 10);
      break;
    case 8:
      crack(t, rng, 5, 0, 16, colour(Slate, 0));
      crack(t, rng, 10, 4, 10, colour(Slate, 0));
      break;
    case 9:
      mossOver(t, rng, 6);
      break;
    case 10:
      t.rect(3, 9, 12, 14, colour(Grey, 1));
      for (int x = 4; x < 12; x += 2) t.line(x, 9, x, 14, colour(Slate, 8));
      t.rect(3, 8, 12, 8, colour(Slate, 7));
      break;
    case 11:
      // The fill discards the wall drawn at the top of the function, leaving darkness behind the
      // bars.
      t.fill(colour(Night, 0));
      for (int x = 1; x < 16; x += 4) t.rect(x, 0, x + 1, 15, colour(Slate, 7));
      for (int y = 3; y < 16; y += 6) t.rect(0, y, 15, y, colour(Slate, 5));
      // The cross bars fall on rows 3, 9 and 15, and the last one runs over the feet of the
      // uprights. Setting these pixels afterwards lets the bar ends show as light tips.
      for (int x = 1; x < 16; x += 4) t.set(x, 15, colour(Slate, 10));
      break;
    default:
      arch(t, 4, 2, 11, 13, colour(Slate, 1));
      masonry(t, rng, {.ramp = Slate, .face = 6, .mortar = colour(Slate, 2), .courseHeight = 4,
                       .blockLength = 4});
      // The tints come after the masonry because they change pixels already there. They cover
      // columns 0 to 3 and 12 to 15, so the middle eight columns keep their brightness.
      t.tint(0, 0, 3, 15, -2);
      t.tint(12, 0, 15, 15, -2);
      break;
  }
}

// ---- Row 20: caves ----------------------------------------------------------------------------------

void caveRow(int column, Tile& t, Rng& rng) {
  caveRock(t, rng, 3);
  switch (column) {
    case 0: break;
    case 1:
      for (int x = 2; x < 16; x += 5) {
        // Lengths come out as 6, 9 and 6 for x = 2, 7 and 12. The half width (length - y) / 4
        // shrinks going down: the middle one spans five pixels at the roof and ends as a single
        // pixel. Pixels left of the axis are lighter, which suggests light from the left.
        const int length = 6 + (x * 3) % 6;
        for (int y = 0; y < length; ++y) {
          const int half = (length - y) / 4;
          for (int dx = -half; dx <= half; ++dx) t.set(x + dx, y, colour(Slate, dx < 0 ? 8 : 6));
        }
      }
      break;
    case 2:
      for (int x = 3; x < 16; x += 6) {
        const int length = 7 + (x * 5) % 5;
        for (int y = 0; y < length; ++y) {
          const int half = (length - y) / 3;
          // Writing to 15 - y turns the taper upside down, with the wide end on row 15. Dividing
          // by 3 makes these stouter than the hanging ones. The last stands at x = 15 and its base
          // reaches column 17, so set must accept coordinates beyond the tile.
          for (int dx = -half; dx <= half; ++dx) t.set(x + dx, 15 - y, colour(Slate, dx < 0 ? 8 : 6));
        }
      }
      break;
    case 3:
      for (int i = 0; i < 3; ++i) {
        const int x = rng.range(2, 12);
        const int y = rng.range(3, 12);
        t.line(x, y, x + 1, y - 3, colour(Teal, 8));
        t.line(x + 1, y, x + 2, y - 2, colour(Purple, 8));
      }
      break;
    case 4:
      for (int x : {3, 9, 13}) {
        // The trickle ends on row 3 + x % 4 and the drop sits two rows lower, so one row of rock
        // always separates them: for x = 3 the line stops at row 6 and the drop is on row 8.
        t.line(x, 0, x, 3 + x % 4, colour(Blue, 7));
        t.set(x, 5 + x % 4, colour(Blue, 10));
      }
      speckle(t, rng, colour(Blue, 5), 5);
      break;
    case 5:
      for (int i = 0; i < 4; ++i) {
        int x = 2 + i * 4;
        // Roots get longer from left to right, 8, 10, 12 and 14 rows. After every third row a root
        // shifts by a pixel, to the right for even i and to the left for odd i, so neighbours lean
        // different ways.
        for (int y = 0; y < 8 + i * 2; ++y) {
          t.set(x, y, colour(Brown, 6));
          if (y % 3 == 2) x += (i % 2 == 0 ? 1 : -1);
        }
      }
      break;
    case 6:
    case 7: {
      for (int y = 0; y < 16; ++y) {
        // The rock face wavers between columns 6 and 10. Everything from edge to the right is
        // dark, and the pixel just before it gets a lighter rim. Column 7 is this tile mirrored.
        const int edge = 8 + static_cast<int>(std::lround(2.0 * std::sin(y * 0.7)));
        for (int x = edge; x < 16; ++x) t.set(x, y, colour(Night, 0));
        t.set(edge - 1, y, colour(Slate, 7));
      }
      if (column == 7) t.flipHorizontal();
      break;
    }
    case 8:
      for (int x = 0; x < 16; ++x) {
        // Here rock hangs above darkness, with its lower edge between rows 7 and 11. The rim pixel
        // is very dark, as an underside in shadow; the next case has rock below the darkness and
        // gives its top edge a light rim instead.
        const int edge = 7 + (x * 7) % 5;
        for (int y = edge; y < 16; ++y) t.set(x, y, colour(Night, 0));
        t.set(x, edge - 1, colour(Slate, 2));
      }
      break;
    case 9:
      for (int x = 0; x < 16; ++x) {
        const int edge = 5 + (x * 5) % 4;
        for (int y = 0; y < edge; ++y) t.set(x, y, colour(Night, 0));
        t.set(x, edge, colour(Slate, 8));
      }
      break;
    case 10:
      t.fill(colour(Night, 0));
      for (int i = 0; i < 7; ++i) {
        // Keeping the draws at 14 or below leaves room for the dimmer pixel written at y + 1.
        const int x = rng.range(1, 14);
        const int y = rng.range(1, 14);
        t.set(x, y, colour(Teal, 13));
        t.set(x, y + 1, colour(Teal, 6));
      }
      break;
    default: {
      for (int i = 0; i < 2; ++i) {
        // The two mushrooms stand 7 pixels apart. The cap is centred at x + 1.5, the middle of the
        // two-pixel stem, and drawn after it to hide the stem's top.
        const int x = 3 + i * 7;
        t.rect(x + 1, 11, x + 2, 15, colour(Sand, 11));
        t.disc(x + 1.5, 10.0, 2.6, colour(Teal, 10));
        t.set(x + 1, 9, colour(Teal, 14));
      }
      break;
    }
  }
}

// ---- Row 21: snow and ice ----------------------------------------------------------------------------



void snowRow(int column, Tile& t, Rng& rng) {
  switch (column) {
    case 0:
      earth(t, rng, 6);
      snowCap(t, 4);
      break;
    case 1:
      texture(t, rng, Grey, 14, 1);
      t.bevel(0, 0, 15, 15, Grey, 13);
      break;
    case 2: iceBlock(t, 10); break;
    case 3:
      emptySky(t);
      t.rect(0, 0, 15, 1, colour(Teal, 12));
      for (int x = 1; x < 16; x += 3) {
        // Lengths vary from 5 to 11 without the rng. For x = 1 the length is 11: rows 2 to 12,
        // with the shade dropping by one every three rows from 13 to 10. The darker second column
        // covers just the upper half, here rows 2 to 6, so the icicle thins to one pixel.
        const int length = 4 + (x * 7) % 8;
        for (int y = 2; y < 2 + length; ++y) {
          t.set(x, y, colour(Teal, 13 - (y - 2) / 3));
          if (y < length / 2 + 2) t.set(x + 1, y, colour(Teal, 9));
        }
      }
      break;
    case 4:
      redBrick(t, rng);
      snowCap(t, 3);
      break;
    case 5:
      texture(t, rng, Slate, 13, 1, 8);
      for (int y = 3; y < 16; y += 5) t.line(0, y, 15, y + 1, colour(Slate, 11));
      break;
    case 6:
      iceBlock(t, 9);
      crack(t, rng, 5, 0, 16, colour(Teal, 15));
      t.line(5, 8, 12, 5, colour(Teal, 15));
      break;
    case 7:
      liquid(t, rng, Teal, 9, -1, 3);
      t.line(2, 6, 9, 4, colour(Teal, 14));
      t.line(6, 12, 13, 10, colour(Teal, 14));
      break;
    case 8:
    case 9: {
      earth(t, rng, 6);
      snowCap(t, 4);
      Tile s;
      emptySky(s);
      for (int y = 0; y < 16; ++y) {
        // Sky is copied over the finished snow and earth to bevel the corner: 5 pixels on row 0,
        // one fewer per row, none from row 5 down. Doing this before snowCap would let the snow
        // fill the corner again.
        const int edge = y < 5 ? 5 - y : 0;
        for (int x = 0; x < edge; ++x) t.set(x, y, s.at(x, y));
      }
      if (column == 9) t.flipHorizontal();
      break;
    }
    case 10:
      emptySky(t);
      // The body is drawn before the smaller head, which overlaps it slightly, and the face and
      // buttons go on top of both.
      t.disc(7.5, 11.0, 4.2, colour(Grey, 14));
      t.disc(7.5, 5.0, 2.9, colour(Grey, 15));
      t.set(6, 4, kDark);
      t.set(9, 4, kDark);
      t.set(8, 6, colour(Fire, 9));
      t.set(7, 10, kDark);
      t.set(7, 12, kDark);
      t.line(3, 9, 1, 7, colour(Brown, 6));
      break;
    case 11:
      emptySky(t);
      for (int i = 0; i < 3; ++i) {
        // Three lines through the centre make six arms, since each runs 6 pixels both ways. For i
        // = 0 the ends are (1, 7) and (13, 7) after the fractions are dropped.
        const double a = i * std::numbers::pi / 3;
        t.line(static_cast<int>(7.5 - 6 * std::cos(a)), static_cast<int>(7.5 - 6 * std::sin(a)),
               static_cast<int>(7.5 + 6 * std::cos(a)), static_cast<int>(7.5 + 6 * std::sin(a)),
               colour(Teal, 13));
      }
      t.disc(7.5, 7.5, 1.2, kWhite);
      break;
    default:
      stoneBlocks(t, rng, Slate, 9);
      speckle(t, rng, colour(Teal, 14), 10);
      snowCap(t, 2);
      break;
  }
}

// ---- Row 22: desert ----------------------------------------------------------------------------------

void cactus(Tile& t, bool top) {
  // Paints plant pixels alone, so the caller has to put the sky down first. With top set, the
  // trunk starts at row 4 under a narrower cap on row 3 and carries two arms. Without it, the
  // trunk fills rows 0 to 15 on the same columns, so it can continue the top piece downwards.
  const uint8_t body = colour(Green, 8);
  t.rect(6, top ? 4 : 0, 9, 15, body);
  if (top) {
    t.rect(7, 3, 8, 3, body);
    t.rect(2, 8, 3, 11, body);
    t.rect(2, 11, 6, 12, body);
    t.rect(12, 6, 13, 10, body);
    t.rect(9, 9, 13, 10, body);
  }
  t.line(7, top ? 4 : 0, 7, 15, colour(Green, 11));
  t.line(9, top ? 4 : 0, 9, 15, colour(Green, 5));
  // Spines sit three rows apart. The top piece has them on rows 5, 8, 11 and 14, and the trunk
  // piece starts at row 1, so the spacing carries on from one tile to the next.
  for (int y = top ? 5 : 1; y < 16; y += 3) t.set(6, y, colour(Sand, 13));
}

void desertRow(int column, Tile& t, Rng& rng) {
  switch (column) {
    case 0: texture(t, rng, Sand, 10, 1); break;
    case 1:
      emptySky(t);
      for (int x = 0; x < 16; ++x) {
        const int top = 5 + static_cast<int>(std::lround(2.0 * std::sin(x * std::numbers::pi / 8.0)));
        // The comparison gives 0 or 1, so rows 5, 10 and 15 are one shade darker than the sand
        // around them, while the crest row gets 13. The crest wave spans the 16 pixels once and
        // joins at the sides.
        for (int y = top; y < 16; ++y) t.set(x, y, colour(Sand, y == top ? 13 : 10 - (y % 5 == 0)));
      }
      break;
    case 2: masonry(t, rng, {.ramp = Sand, .face = 10, .mortar = colour(Sand, 5)}); break;
    case 3:
      texture(t, rng, Sand, 10, 1);
      t.bevel(0, 0, 15, 15, Sand, 10);
      t.ring(7.5, 7.5, 4.5, 1.0, colour(Sand, 5));
      t.line(3, 7, 12, 7, colour(Sand, 5));
      t.disc(7.5, 7.5, 1.5, colour(Sand, 5));
      break;
    case 4:
      emptySky(t);
      cactus(t, true);
      break;
    case 5:
      emptySky(t);
      cactus(t, false);
      break;
    case 6:
      texture(t, rng, Sand, 10, 1);
      t.disc(7.5, 8.0, 3.6, colour(Grey, 14));
      t.rect(5, 10, 10, 12, colour(Grey, 13));
      t.rect(6, 7, 6, 8, kDark);
      t.rect(9, 7, 9, 8, kDark);
      t.set(6, 12, colour(Grey, 6));
      t.set(8, 12, colour(Grey, 6));
      break;
    case 7:
      emptySky(t);
      t.ring(7.5, 9.0, 5.0, 1.0, colour(Brown, 8));
      t.ring(7.5, 9.0, 3.5, 1.0, colour(Brown, 7));
      t.line(3, 6, 12, 12, colour(Brown, 9));
      t.line(3, 12, 12, 6, colour(Brown, 6));
      break;
    case 8:
      masonry(t, rng, {.ramp = Sand, .face = 11, .mortar = colour(Sand, 6), .courseHeight = 8,
                       .blockLength = 16, .bevel = 2});
      break;
    case 9:
      texture(t, rng, Sand, 10, 1);
      for (int y = 2; y < 16; y += 4) {
        for (int x = 0; x < 16; ++x) {
          // The sine rounds to -1, 0 or 1, so a ripple bends by a row either way. Including y
          // shifts each band by a quarter of a wave against the one above. The dark pixel under
          // the light one makes the ridge; for y = 14 and dy = 1 it lands on row 16, outside the
          // tile.
          const int dy = static_cast<int>(std::lround(std::sin((x + y) * std::numbers::pi / 8.0)));
          t.set(x, y + dy, colour(Sand, 13));
          t.set(x, y + dy + 1, colour(Sand, 7));
        }
      }
      break;
    case 10:
      texture(t, rng, Sand, 10, 1);
      liquid(t, rng, Teal, 9, 6, 2);
      // The top row of the pool is painted over with light sand, so it must come after liquid,
      // which was given the same row 6.
      for (int x = 0; x < 16; ++x) t.set(x, 6, colour(Sand, 13));
      break;
    case 11:
      emptySky(t);
      for (int y = 0; y < 16; ++y) {
        // The trunk is four pixels wide and steps one column to the left at row 8, giving it a
        // slight lean. Every third row is darker, for the rings.
        const int x0 = 6 + (y < 8 ? 1 : 0);
        t.rect(x0, y, x0 + 3, y, colour(Brown, (y % 3 == 0) ? 6 : 9));
      }
      break;
    default:
      emptySky(t);
      for (int i = 0; i < 5; ++i) {
        // Five fronds fan out from about 9 to 171 degrees in steps of 40.5. The term r * r * 0.08
        // bends them down as they get longer: at r = 6.8 it adds about 3.7 rows. The trunk is
        // drawn afterwards and covers the point where they meet.
        const double a = std::numbers::pi * (0.05 + i * 0.225);
        for (double r = 0; r < 7.0; r += 0.4) {
          const int x = static_cast<int>(7.5 - r * std::cos(a));
          const int y = static_cast<int>(8.0 - r * std::sin(a) + r * r * 0.08);
          t.set(x, y, colour(Green, 9));
          t.set(x, y + 1, colour(Green, 6));
        }
      }
      t.rect(6, 8, 9, 15, colour(Brown, 8));
      t.disc(7.5, 9.0, 1.3, colour(Brown, 5));
      break;
  }
}

// ---- Row 23: crystal caves -------------------------------------------------------------------------

void crystalCluster(Tile& t, Ramp ramp, int seed) {
  // Each shard is centre column, height and greatest half width. Nothing here is random: seed
  // moves a shard right by one pixel when seed + i is odd, so seed 0 gives centres 4, 9 and 12,
  // and seed 1 gives 5, 8 and 13. At the furthest, 13 + 2 is column 15, still on the tile.
  const int shards[3][3] = {{4, 7, 2}, {8, 11, 3}, {12, 6, 2}};
  for (int i = 0; i < 3; ++i) {
    const int cx = shards[i][0] + (seed + i) % 2;
    const int height = shards[i][1];
    const int half = shards[i][2];
    for (int y = 15 - height; y < 16; ++y) {
      // A shard widens by a pixel on each side every two rows until it reaches half. The middle
      // one starts at row 4, is one pixel wide for two rows and gets its full seven pixels from
      // row 10. Left, centre and right take three shades, which gives the look of facets.
      const int w = std::min(half, (y - (15 - height)) / 2);
      for (int dx = -w; dx <= w; ++dx) {
        const int s = dx < 0 ? 13 : (dx == 0 ? 10 : 7);
        t.set(cx + dx, y, colour(ramp, s));
      }
    }
  }
}

void crystalRow(int column, Tile& t, Rng& rng) {
  // Indexed directly by column, so the list has to stay as long as the run of cases that reads it,
  // columns 0 to 5.
  static constexpr Ramp kColours[6] = {Purple, Teal, Pink, Gold, Blue, Green};
  caveRock(t, rng, 3);
  switch (column) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5: crystalCluster(t, kColours[column], column); break;
    case 6:
      t.disc(7.5, 7.5, 6.0, colour(Grey, 7));
      t.disc(7.5, 7.5, 4.5, colour(Purple, 5));
      // Eight bright points at 45 degree steps and radius 3.5, between the core of radius 1.5 and
      // the rim of the purple hollow at 4.5.
      for (int i = 0; i < 8; ++i) {
        const double a = i * std::numbers::pi / 4;
        t.set(static_cast<int>(7.5 + 3.5 * std::cos(a)), static_cast<int>(7.5 + 3.5 * std::sin(a)),
              colour(Purple, 13));
      }
      t.disc(7.5, 7.5, 1.5, colour(Purple, 10));
      break;
    case 7:
      crack(t, rng, 4, 0, 16, colour(Teal, 12));
      crack(t, rng, 10, 0, 16, colour(Teal, 12));
      speckle(t, rng, colour(Teal, 14), 4);
      break;
    case 8:
      cobbles(t, rng, Purple, 7, 9, colour(Purple, 2));
      break;
    case 9:
      t.rect(4, 0, 11, 15, colour(Teal, 9));
      // The light and dark faces are laid over the full column, so the middle shade remains on
      // columns 7 to 9.
      t.rect(4, 0, 6, 15, colour(Teal, 13));
      t.rect(10, 0, 11, 15, colour(Teal, 6));
      break;
    case 10:
      t.rect(0, 11, 15, 15, colour(Purple, 6));
      for (int x = 0; x < 16; x += 3) {
        t.set(x, 10, colour(Purple, 11));
        t.set(x + 1, 9, colour(Purple, 13));
      }
      break;
    case 11:
      for (int y = 1; y < 16; ++y) {
        // The half width grows every second row and stops at 5 from row 10, so the crystal spans
        // columns 3 to 13 at its base.
        const int w = std::min(5, y / 2);
        for (int dx = -w; dx <= w; ++dx) {
          t.set(8 + dx, y, colour(Pink, dx < 0 ? 13 : (dx == 0 ? 11 : 8)));
        }
      }
      break;
    default:
      iceBlock(t, 9);
      for (int y = 0; y < 16; ++y) {
        // Recolours the ice block in place: shadeOf reads the brightness of a pixel and the same
        // step is written back in Purple. A change to the shading in iceBlock therefore shows up
        // here too.
        for (int x = 0; x < 16; ++x) t.set(x, y, colour(Purple, shadeOf(t.at(x, y))));
      }
      break;
  }
}

// ---- Row 24: castle outside -------------------------------------------------------------------------

void castleRow(int column, Tile& t, Rng& rng) {
  stoneBlocks(t, rng, Grey, 9);
  Tile s;
  emptySky(s);
  // Cuts stone away by copying from the sky tile s. Rows stop before the count given, while x0 and
  // x1 are both included, so (6, 4, 11) clears rows 0 to 5 of columns 4 to 11. It writes to t by
  // reference and must run after the stone is drawn.
  const auto skyAbove = [&](int rows, int x0, int x1) {
    for (int y = 0; y < rows; ++y) {
      for (int x = x0; x <= x1; ++x) t.set(x, y, s.at(x, y));
    }
  };
  switch (column) {
    case 0:
      // The notch is 8 pixels wide and leaves 4 of stone on each side. Beside a copy of itself,
      // two such halves join into a block 8 wide, equal to the gap.
      skyAbove(6, 4, 11);
      t.line(4, 6, 11, 6, colour(Grey, 12));
      break;
    case 1:
      skyAbove(6, 4, 11);
      t.rect(1, 8, 2, 13, kDark);
      t.rect(13, 8, 14, 13, kDark);
      break;
    case 2:
      t.rect(7, 3, 8, 12, kDark);
      t.rect(5, 6, 10, 7, kDark);
      break;
    case 3:
      // Replaces the stone with the whole sky tile, as the roof fills just a triangle. The half
      // width y / 2 grows to 7 on row 15, so the base spans columns 1 to 15.
      t = s;
      for (int y = 1; y < 16; ++y) {
        const int half = y / 2;
        for (int dx = -half; dx <= half; ++dx) t.set(8 + dx, y, colour(Rust, dx < 0 ? 9 : 6));
      }
      break;
    case 4:
      t.rect(7, 0, 7, 15, colour(Grey, 12));
      t.rect(8, 1, 13, 5, colour(Blue, 9));
      t.line(8, 1, 13, 1, colour(Blue, 12));
      break;
    case 5:
      arch(t, 1, 4, 14, 15, colour(Night, 0));
      t.rect(6, 0, 9, 3, colour(Grey, 12));
      break;
    case 6:
      t.fill(colour(Night, 0));
      for (int x = 1; x < 16; x += 3) t.rect(x, 0, x, 15, colour(Slate, 8));
      for (int y = 2; y < 16; y += 5) t.rect(0, y, 15, y, colour(Slate, 7));
      break;
    case 7: planks(t, rng, Brown, 7, 4, true); t.rect(0, 7, 15, 8, colour(Slate, 6)); break;
    case 8:
      masonry(t, rng, {.ramp = Grey, .face = 9, .mortar = colour(Grey, 4), .courseHeight = 8,
                       .blockLength = 16, .bevel = 2});
      break;
    case 9:
      t.rect(4, 4, 11, 11, kDark);
      for (int x = 5; x < 11; x += 2) t.line(x, 4, x, 11, colour(Slate, 9));
      break;
    case 10:
      arch(t, 5, 3, 10, 12, colour(Gold, 11));
      t.line(7, 3, 7, 12, colour(Brown, 6));
      t.line(5, 8, 10, 8, colour(Brown, 6));
      break;
    case 11: torchOn(t, 6); break;
    default:
      // All eight upper rows become sky, and the projecting ledge is then drawn on rows 8 to 11,
      // directly below the cut.
      skyAbove(8, 0, 15);
      t.bevel(0, 8, 15, 11, Grey, 11);
      for (int x = 1; x < 16; x += 4) t.rect(x, 12, x + 1, 15, colour(Grey, 6));
      for (int y = 12; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          if ((x - 1) % 4 > 1) t.set(x, y, s.at(x, y));
        }
      }
      break;
  }
}

// ---- Row 25: the temple ------------------------------------------------------------------------------

void templeRow(int column, Tile& t, Rng& rng) {
  switch (column) {
    case 0: masonry(t, rng, {.ramp = Gold, .face = 9, .mortar = colour(Gold, 4), .courseHeight = 8}); break;
    case 1:
      t.bevel(0, 0, 15, 15, Gold, 9, 2);
      t.ring(7.5, 7.5, 4.5, 1.0, colour(Gold, 13));
      t.disc(7.5, 7.5, 2.0, colour(Gold, 5));
      break;
    case 2:
      masonry(t, rng, {.ramp = Green, .face = 7, .mortar = colour(Green, 3), .courseHeight = 8});
      break;
    case 3:
    // The two columns share one key pattern and differ in colour alone. Fill and pattern both test
    // the column, so a change of ramp has to be made in the two places.
    case 10:
      t.fill(colour(column == 3 ? Rust : Gold, 7));
      // The pattern is 8 pixels wide and is painted at x = 0 and x = 8, which fills the width and
      // lets the frieze run on into the next tile.
      for (int i = 0; i < 16; i += 8) {
        t.paint({"KKKKKK..", "K....K..", "K.KK.K..", "K.K..K..", "K.KKKK..", "K.......", "KKKKKKKK",
                 "........"},
                {{'K', colour(column == 3 ? Rust : Gold, 12)}}, i, 4);
      }
      break;
    case 4:
    case 5:
      texture(t, rng, Sand, 9, 1);
      t.bevel(0, 0, 15, 15, Sand, 9);
      if (column == 4) {
        // a square spiral
        t.paint({"KKKKKKKK", "K.......", "K.KKKKK.", "K.K...K.", "K.K.K.K.", "K.K.KKK.", "K.K.....",
                 "K.KKKKKK"},
                {{'K', colour(Sand, 4)}}, 4, 4);
      } else {
        // stepped towers
        t.paint({"...KK...", "..KKKK..", "..K..K..", ".KK..KK.", ".K....K.", "KK....KK", "K......K",
                 "KKKKKKKK"},
                {{'K', colour(Sand, 4)}}, 4, 4);
      }
      break;
    case 6:
      t.bevel(0, 0, 15, 15, Gold, 8);
      // Eight rays run from radius 3 to radius 6. The disc of radius 2.6 follows and forms the
      // centre, just inside their inner ends.
      for (int i = 0; i < 8; ++i) {
        const double a = i * std::numbers::pi / 4;
        t.line(static_cast<int>(7.5 + 3 * std::cos(a)), static_cast<int>(7.5 + 3 * std::sin(a)),
               static_cast<int>(7.5 + 6 * std::cos(a)), static_cast<int>(7.5 + 6 * std::sin(a)),
               colour(Gold, 13));
      }
      t.disc(7.5, 7.5, 2.6, colour(Gold, 14));
      break;
    case 7:
      emptySky(t);
      for (int step = 0; step < 4; ++step) {
        // Steps climb to the right, 4 pixels at a time: step 0 covers rows 12 to 15 from column 0,
        // step 3 rows 0 to 3 from column 12. Running each one to column 15 keeps the stair solid
        // beneath the higher steps.
        t.bevel(step * 4, 12 - step * 4, 15, 15 - step * 4, Sand, 10);
      }
      break;
    case 8:
      backWall(t, rng);
      t.bevel(1, 7, 14, 15, Gold, 8);
      t.rect(3, 6, 12, 6, colour(Rust, 8));
      flame(t, Fire, 7.5, 5, 4, 2.0);
      break;
    case 9:
      masonry(t, rng, {.ramp = Green, .face = 7, .mortar = colour(Green, 3), .courseHeight = 8});
      for (int x = 0; x < 16; ++x) {
        // The body makes two full waves across the tile, between rows 5 and 11, with a darker
        // pixel under each light one to give it thickness.
        const int y = 8 + static_cast<int>(std::lround(3.0 * std::sin(x * std::numbers::pi / 4.0)));
        t.set(x, y, colour(Gold, 12));
        t.set(x, y + 1, colour(Gold, 8));
      }
      t.set(14, 7, colour(Rust, 11));
      break;
    case 11:
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          // Joints fall on columns and rows 7 and 15, closing each 8 pixel slab on its right and
          // lower side. The neighbour supplies the other two sides, so the floor repeats without
          // doubled lines. The slab's shade comes from the parity of x / 8 + y / 8.
          const bool edge = x % 8 == 7 || y % 8 == 7;
          t.set(x, y, edge ? colour(Gold, 5) : colour(Gold, (x / 8 + y / 8) % 2 ? 10 : 8));
        }
      }
      break;
    default:
      backWall(t, rng);
      pillarShaft(t, Gold, 10);
      t.line(3, 5, 12, 5, colour(Green, 9));
      t.line(3, 10, 12, 10, colour(Green, 9));
      break;
  }
}

// ---- Row 26: lights -------------------------------------------------------------------------------

void lightsRow(int column, Tile& t, Rng& rng) {
  // Wall is the backdrop for this row; the cases that want stone or sky paint over it. In the
  // candle cases the row passed to flame is the one just above the holder: a candle starting at
  // row 8 gets its flame at 7.
  backWall(t, rng);
  switch (column) {
    case 0: torchOn(t, 7); break;
    case 1:
      stoneBlocks(t, rng, Grey, 7);
      torchOn(t, 6);
      break;
    case 2:
      t.rect(7, 8, 8, 14, colour(Sand, 14));
      t.rect(5, 14, 10, 15, colour(Gold, 9));
      flame(t, Fire, 7.5, 7, 4, 1.5);
      break;
    case 3:
      t.rect(2, 13, 13, 14, colour(Gold, 9));
      t.rect(7, 8, 8, 13, colour(Gold, 9));
      t.line(3, 10, 12, 10, colour(Gold, 10));
      for (int x : {3, 7, 12}) {
        // The middle candle is two pixels wide and the outer ones a single pixel. The flame centre
        // therefore moves by half a pixel for x = 7, to sit over the middle of the wick.
        t.rect(x, 7, x + (x == 7 ? 1 : 0), 9, colour(Sand, 14));
        flame(t, Fire, x + (x == 7 ? 0.5 : 0.0), 6, 3, 1.2);
      }
      break;
    case 4:
      t.line(7, 0, 7, 2, colour(Grey, 8));
      t.rect(4, 3, 11, 4, colour(Slate, 5));
      t.rect(4, 5, 11, 12, colour(Gold, 12));
      // The frame and centre bar go over the glowing pane, and the flame goes over the bar, so the
      // fire appears in front of the glass divisions.
      t.box(4, 5, 11, 12, colour(Slate, 5));
      t.line(7, 5, 7, 12, colour(Slate, 5));
      t.rect(5, 13, 10, 13, colour(Slate, 5));
      flame(t, Fire, 7.5, 11, 4, 1.5);
      break;
    case 5:
      t.rect(3, 9, 12, 10, colour(Slate, 7));
      t.rect(5, 11, 10, 11, colour(Slate, 5));
      t.rect(7, 12, 8, 15, colour(Slate, 6));
      flame(t, Fire, 7.5, 8, 7, 4.5);
      break;
    case 6:
      emptySky(t);
      t.rect(4, 2, 11, 3, colour(Slate, 4));
      t.rect(5, 4, 10, 9, colour(Gold, 13));
      t.rect(4, 10, 11, 10, colour(Slate, 4));
      t.rect(7, 11, 8, 15, colour(Slate, 5));
      break;
    case 7:
      emptySky(t);
      t.rect(7, 0, 8, 15, colour(Slate, 5));
      t.line(7, 0, 7, 15, colour(Slate, 8));
      break;
    case 8:
      t.line(7, 0, 7, 4, colour(Gold, 7));
      t.rect(2, 5, 13, 6, colour(Gold, 9));
      for (int x : {2, 7, 12}) {
        t.rect(x, 3, x + 1, 4, colour(Sand, 14));
        flame(t, Fire, x + 0.5, 2, 2, 1.0);
      }
      t.line(4, 7, 11, 7, colour(Gold, 6));
      break;
    case 9:
      for (int i = 0; i < 6; ++i) {
        const int x = rng.range(1, 14);
        const int y = rng.range(1, 14);
        t.set(x, y, colour(Moss, 15));
        t.set(x + 1, y, colour(Moss, 10));
      }
      break;
    case 10:
      t.rect(7, 9, 8, 15, colour(Sand, 12));
      t.disc(7.5, 8.0, 4.5, colour(Teal, 11));
      t.rect(3, 9, 12, 9, colour(Teal, 7));
      t.set(6, 6, colour(Teal, 15));
      t.set(9, 7, colour(Teal, 15));
      break;
    case 11:
      t.rect(7, 9, 8, 14, colour(Brown, 7));
      // The same torch serves this case and default; only the ramp handed to flame differs, Blue
      // here and Green there.
      t.rect(6, 8, 9, 8, colour(Slate, 9));
      flame(t, Blue, 7.5, 7, 6, 2.8);
      break;
    default:
      t.rect(7, 9, 8, 14, colour(Brown, 7));
      t.rect(6, 8, 9, 8, colour(Slate, 9));
      flame(t, Green, 7.5, 7, 6, 2.8);
      break;
  }
}

// ---- Row 27: dungeon props -----------------------------------------------------------------------


void dungeonRow(int column, Tile& t, Rng& rng) {
  backWall(t, rng);
  switch (column) {
    case 0: skull(t, 5, 9); t.rect(0, 15, 15, 15, colour(Slate, 5)); break;
    case 1:
      t.line(3, 3, 12, 12, colour(Grey, 13));
      t.line(12, 3, 3, 12, colour(Grey, 13));
      // Both bones are drawn before the skull so that it hides their crossing. The loops place a
      // knob of 2 by 2 pixels near the four corners.
      for (int x : {2, 12}) {
        for (int y : {2, 12}) t.rect(x, y, x + 1, y + 1, colour(Grey, 14));
      }
      skull(t, 5, 4);
      break;
    case 2:
      skull(t, 1, 9);
      skull(t, 9, 9);
      // The upper skull comes last and sits midway between the two lower ones, so it overlaps them
      // as the top of a pile.
      skull(t, 5, 4);
      break;
    case 3: chain(t, 7); t.disc(8.0, 14.0, 1.6, colour(Grey, 9)); break;
    case 4:
      t.rect(2, 3, 13, 4, colour(Slate, 8));
      chain(t, 3);
      chain(t, 11);
      t.ring(4.0, 12.0, 2.2, 1.0, colour(Grey, 10));
      t.ring(12.0, 12.0, 2.2, 1.0, colour(Grey, 10));
      break;
    case 5:
      // The web hangs in the upper left corner. The threads join (0, i * 3) to (i * 3, 0), so they
      // lie three pixels apart along both edges, and the three spokes below all start at (0, 0).
      for (int i = 0; i < 5; ++i) t.line(0, i * 3, i * 3, 0, colour(Grey, 11));
      t.line(0, 0, 12, 12, colour(Grey, 12));
      t.line(0, 0, 5, 14, colour(Grey, 11));
      t.line(0, 0, 14, 5, colour(Grey, 11));
      break;
    case 6:
      for (int i = 0; i < 8; ++i) {
        const double a = i * std::numbers::pi / 4;
        t.line(8, 8, static_cast<int>(8 + 8 * std::cos(a)), static_cast<int>(8 + 8 * std::sin(a)),
               colour(Grey, 11));
      }
      t.ring(8.0, 8.0, 3.0, 1.0, colour(Grey, 11));
      t.ring(8.0, 8.0, 6.0, 1.0, colour(Grey, 10));
      break;
    case 7:
      t.rect(0, 13, 15, 15, colour(Slate, 4));
      t.line(2, 12, 7, 10, colour(Grey, 13));
      t.line(9, 12, 13, 12, colour(Grey, 13));
      t.set(1, 12, colour(Grey, 14));
      t.set(8, 9, colour(Grey, 14));
      break;
    case 8:
      t.rect(7, 6, 8, 15, colour(Slate, 7));
      t.line(7, 0, 7, 5, colour(Slate, 12));
      skull(t, 5, 5);
      break;
    case 9:
      for (int y = 4; y < 12; y += 2) t.line(4, y, 11, y, colour(Grey, 13));
      t.line(7, 3, 7, 12, colour(Grey, 14));
      t.line(4, 4, 4, 11, colour(Grey, 11));
      t.line(11, 4, 11, 11, colour(Grey, 11));
      break;
    case 10:
      t.disc(7.5, 9.5, 6.0, colour(Grey, 3));
      // This cuts the open mouth out of the round pot. The green brew then covers rows 5 and 6,
      // leaving row 4 dark above it, and the rim on row 7 closes the opening from below.
      t.rect(1, 4, 14, 6, colour(Night, 0));
      t.rect(2, 5, 13, 6, colour(Green, 11));
      t.rect(1, 7, 14, 7, colour(Grey, 6));
      flame(t, Fire, 7.5, 15, 1, 5.0);
      t.set(5, 4, colour(Green, 13));
      break;
    case 11:
      t.rect(3, 2, 12, 15, colour(Brown, 8));
      t.line(3, 2, 3, 15, colour(Brown, 11));
      t.line(12, 2, 12, 15, colour(Brown, 5));
      t.rect(3, 5, 12, 5, colour(Slate, 6));
      t.rect(3, 12, 12, 12, colour(Slate, 6));
      break;
    default:
      t.rect(0, 13, 15, 15, colour(Slate, 5));
      // A dark hole low in the wall, with two red points set afterwards on row 11 inside it.
      arch(t, 5, 9, 10, 13, colour(Night, 0));
      t.set(7, 11, colour(Rust, 11));
      t.set(9, 11, colour(Rust, 11));
      break;
  }
}

// ---- Row 28: banners and flags -----------------------------------------------------------------

void bannerRow(int column, Tile& t, Rng& rng) {
  // Read in two ways: columns 0 to 5 index it directly for the plain banners, and the string of
  // pennants takes the first four entries. Reordering it changes both.
  static constexpr Ramp kColours[6] = {Rust, Blue, Green, Purple, Gold, Teal};
  backWall(t, rng);
  switch (column) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5: bannerOn(t, kColours[column], 4, 11); break;
    case 6:
    case 7:
      emptySky(t);
      t.rect(3, 0, 3, 15, colour(Grey, 11));
      // Both columns draw the same pole over the full height; the knob and flag are added for
      // column 6 alone, so column 7 can carry the pole on below it.
      if (column == 6) {
        t.disc(3.5, 1.0, 1.2, colour(Gold, 13));
        // The flag is drawn column by column, and (x / 4) % 2 moves it down a row for x = 4 to 7
        // and again from x = 12, which gives the cloth a ripple.
        for (int x = 4; x < 14; ++x) t.rect(x, 3 + (x / 4) % 2, x, 8 + (x / 4) % 2, colour(Rust, 9));
      }
      break;
    case 8:
      emptySky(t);
      for (int x = 0; x < 16; ++x) {
        // The sine is zero at x = 0 and x = 15, so the string starts and ends on row 2 and meets
        // its neighbour. In between it sags to row 3.
        const int y = 2 + static_cast<int>(std::lround(1.5 * std::sin(x * std::numbers::pi / 15.0)));
        t.set(x, y, colour(Grey, 9));
      }
      for (int i = 0; i < 4; ++i) {
        const int x = 1 + i * 4;
        const Ramp c = kColours[i];
        // A pennant starts 4 pixels wide and loses one on each side every second row. For x = 1 it
        // covers columns 1 to 4 on rows 4 and 5, then columns 2 and 3 on rows 6 to 8.
        for (int y = 0; y < 5; ++y) t.line(x + y / 2, 4 + y, x + 3 - y / 2, 4 + y, colour(c, 9));
      }
      break;
    case 9:
    case 10:
      // The cloth and its gold border run the full height in both columns. Column 9 adds a rail
      // and an emblem, column 10 a fringe on row 15, so the two can be stacked as the upper and
      // lower half of one hanging.
      t.rect(1, 0, 14, 15, colour(Rust, 6));
      t.box(2, 0, 13, 15, colour(Gold, 10));
      if (column == 9) {
        t.rect(0, 0, 15, 1, colour(Brown, 8));
        t.disc(7.5, 9.0, 3.0, colour(Gold, 11));
      } else {
        for (int x = 2; x < 14; x += 2) t.set(x, 15, colour(Gold, 12));
        t.line(4, 4, 11, 4, colour(Gold, 9));
      }
      break;
    case 11:
      bannerOn(t, Rust, 4, 11);
      t.line(6, 9, 9, 14, colour(Slate, 3));
      for (int y = 10; y < 15; ++y) {
        for (int x = 7; x < 12; ++x) {
          // The torn area shrinks towards the right: row 10 loses columns 8 to 11, row 13 just
          // column 11, and row 14 nothing. Its left side follows the diagonal line drawn above.
          if (x > 6 + (y - 9)) t.set(x, y, colour(Slate, 3));
        }
      }
      break;
    default:
      // The grey shape is one pixel larger than the coloured fields laid on it, so it remains
      // around them as a rim.
      t.rect(3, 2, 12, 8, colour(Grey, 12));
      for (int y = 9; y < 15; ++y) t.line(3 + (y - 8), y, 12 - (y - 8), y, colour(Grey, 12));
      t.rect(4, 3, 7, 8, colour(Rust, 9));
      t.rect(8, 3, 11, 8, colour(Blue, 9));
      for (int y = 9; y < 14; ++y) t.line(4 + (y - 8), y, 11 - (y - 8), y, colour(Gold, 10));
      break;
  }
}

// ---- Row 29: plants -----------------------------------------------------------------------------------



void plantRow(int column, Tile& t, Rng& rng) {
  emptySky(t);
  switch (column) {
    case 0:
      mushroom(t, Rust, 7.5, 9.0, 6.0);
      t.set(5, 5, kWhite);
      t.set(9, 4, kWhite);
      t.set(11, 7, kWhite);
      break;
    case 1: mushroom(t, Brown, 7.5, 10.0, 5.0); break;
    case 2: flower(t, Purple, 7, 3); flower(t, Pink, 11, 7); break;
    case 3:
      flower(t, Rust, 7, 5);
      t.rect(6, 4, 8, 6, colour(Rust, 10));
      t.set(6, 3, colour(Rust, 12));
      t.set(8, 3, colour(Rust, 12));
      break;
    case 4:
      for (int y = 7; y < 16; ++y) t.set(7, y, colour(Green, 7));
      t.disc(7.5, 5.0, 4.0, colour(Gold, 13));
      t.disc(7.5, 5.0, 2.0, colour(Brown, 5));
      t.set(5, 11, colour(Green, 10));
      t.set(9, 12, colour(Green, 10));
      break;
    case 5:
      for (int i = 0; i < 3; ++i) {
        // Three stalks leave the bottom centre at 45, 90 and 135 degrees. Steps of 0.5 are exact
        // in floating point, so r * 2 counts the steps, and a brighter leaf pixel is added beside
        // every third one.
        const double a = std::numbers::pi * (0.25 + i * 0.25);
        for (double r = 0; r < 9.0; r += 0.5) {
          const int x = static_cast<int>(7.5 - r * std::cos(a));
          const int y = static_cast<int>(15.0 - r * std::sin(a));
          t.set(x, y, colour(Green, 8));
          if (static_cast<int>(r * 2) % 3 == 0) t.set(x + 1, y, colour(Green, 11));
        }
      }
      break;
    case 6:
      t.rect(6, 6, 9, 15, colour(Green, 8));
      t.rect(3, 9, 4, 12, colour(Green, 8));
      t.rect(4, 12, 6, 12, colour(Green, 8));
      t.line(7, 6, 7, 15, colour(Green, 11));
      t.set(7, 5, colour(Pink, 12));
      break;
    case 7:
      for (int x : {3, 6, 10, 13}) {
        const int top = 3 + x % 4;
        t.line(x, top, x, 15, colour(Moss, 8));
        // The stems start on rows 6, 5, 5 and 4. Only those at the even columns 6 and 10 get a
        // brown head, so tall and plain stalks are mixed.
        if (x % 2 == 0) t.rect(x, top, x + 1, top + 3, colour(Brown, 6));
      }
      break;
    case 8:
      t.disc(7.5, 11.0, 5.5, colour(Green, 7));
      t.disc(6.0, 9.0, 2.0, colour(Green, 9));
      for (int i = 0; i < 5; ++i) t.set(rng.range(3, 12), rng.range(8, 14), colour(Purple, 11));
      break;
    case 10:
      liquid(t, rng, Blue, 8, 8, 2);
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          const double d = std::hypot((x - 7.5) / 6.0, (y - 8.0) / 2.5);
          // The pad is an ellipse 6 pixels by 2.5 in half size. The negated test leaves out
          // columns 8 to 10 above row 8, which makes the notch, and the inner part up to 0.6 is
          // lighter than the rim.
          if (d <= 1.0 && !(x > 7 && x < 11 && y < 8)) t.set(x, y, colour(Green, d < 0.6 ? 10 : 8));
        }
      }
      t.set(6, 7, colour(Pink, 13));
      break;
    case 11:
      liquid(t, rng, Blue, 7, -1, 4);
      for (int x : {4, 10}) {
        for (int y = 2; y < 16; ++y) {
          const int dx = ((y + x) / 3) % 2;
          t.set(x + dx, y, colour(Green, 8));
          t.set(x + dx + 1, y, colour(Green, 5));
        }
      }
      break;
    default:
      backWall(t, rng);
      vine(t, rng, 5);
      flower(t, Pink, 10, 4);
      break;
  }
}

// ---- Row 30: hazards -----------------------------------------------------------------------------------


void hazardRow(int column, Tile& t, Rng&) {
  // Nothing in this row is random, so the Rng parameter has no name; it is there to give the
  // function the same shape as the others.
  emptySky(t);
  switch (column) {
    case 0: spikes(t); break;
    // The four directions come from one drawing. Transposing swaps columns and rows, which turns
    // the spikes sideways, and a horizontal flip afterwards gives the opposite side. Editing
    // spikes changes all four.
    case 1: spikes(t); t.flipVertical(); break;
    case 2: spikes(t); t.transpose(); break;
    case 3: spikes(t); t.transpose(); t.flipHorizontal(); break;
    case 4:
      metalPlate(t, Slate, 7);
      for (int x = 2; x < 14; x += 4) {
        // A blade is two lines that meet at (x + 1, 3), the left one bright and the right one
        // dark. The blades stand at x = 2, 6 and 10.
        t.line(x, 12, x + 1, 3, colour(Grey, 13));
        t.line(x + 2, 12, x + 1, 3, colour(Grey, 8));
      }
      break;
    case 5:
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          const double dx = x - 7.5;
          const double dy = y - 7.5;
          const double d = std::hypot(dx, dy);
          const double a = std::atan2(dy, dx);
          // The radius grows from 5.6 to almost 7.2 and drops back, twelve times round the circle,
          // which gives slanted teeth. The angle scaled to twelve parts runs from -6 to 6; adding
          // 12 makes it positive, because fmod keeps the sign of its input and would otherwise
          // turn the teeth inward on half the blade.
          const double tooth = 5.6 + 1.6 * std::fmod(a / (2 * std::numbers::pi) * 12 + 12.0, 1.0);
          if (d <= tooth) t.set(x, y, colour(Grey, d < 4 ? 11 : 9));
        }
      }
      t.disc(7.5, 7.5, 1.5, colour(Slate, 3));
      break;
    case 6:
      t.rect(4, 12, 11, 15, colour(Slate, 6));
      flame(t, Fire, 7.5, 11, 11, 3.5);
      break;
    case 7:
      t.paint({".....KK", "....KK.", "...KK..", "..KKKKK", "....KK.", "...KK..", "..KK...", ".KK...."},
              {{'K', colour(Gold, 14)}}, 4, 3);
      t.outlineShapes(colour(Teal, 9));
      break;
    case 8:
      t.rect(6, 0, 9, 5, colour(Slate, 6));
      t.bevel(1, 6, 14, 13, Slate, 7, 2);
      for (int x = 2; x < 14; x += 3) t.line(x, 14, x + 1, 15, colour(Grey, 11));
      t.rect(1, 14, 14, 14, colour(Grey, 11));
      break;
    case 9:
      t.fill(colour(Night, 0));
      spikes(t);
      // The tint comes last so that it changes the spikes as well as the dark backdrop.
      t.tint(0, 0, 15, 15, -3);
      break;
    case 10:
      for (int i = 0; i < 3; ++i) {
        int x = 2 + i * 5;
        // The stem grows from row 15 upwards, and a larger i stops it a row earlier. Thorns go on
        // both sides at every third row. The sideways step is taken after the pixel is set, so it
        // shows from the next row up: for i = 0 the stem moves from column 2 to 5.
        for (int y = 15; y > 2 + i; --y) {
          t.set(x, y, colour(Brown, 6));
          if (y % 3 == 0) {
            t.set(x - 1, y - 1, colour(Brown, 9));
            t.set(x + 1, y - 1, colour(Brown, 9));
          }
          if (y % 4 == 0) x += (i % 2 == 0 ? 1 : -1);
        }
      }
      break;
    case 11:
      t.line(7, 0, 7, 4, colour(Grey, 9));
      t.disc(7.5, 9.5, 3.5, colour(Slate, 7));
      for (int i = 0; i < 8; ++i) {
        const double a = i * std::numbers::pi / 4;
        t.set(static_cast<int>(7.5 + 5.0 * std::cos(a)), static_cast<int>(9.5 + 5.0 * std::sin(a)),
              colour(Grey, 13));
      }
      t.set(6, 8, colour(Slate, 12));
      break;
    default:
      t.rect(0, 0, 1, 15, colour(Slate, 6));
      // The beam spans all 16 columns, so it runs on into the next tile. It is drawn over the
      // emitter on columns 0 and 1, and the paler line then brightens its upper row.
      t.rect(0, 7, 15, 8, colour(Rust, 12));
      t.line(0, 7, 15, 7, colour(Pink, 14));
      break;
  }
}

// ---- Row 31: thin ledges on the sky ----------------------------------------------------------------

void ledgeRow(int column, Tile& t, Rng& rng) {
  emptySky(t);
  switch (column) {
    case 0: thinLedge(t, Brown, 8); t.line(2, 5, 5, 8, colour(Brown, 5)); t.line(13, 5, 10, 8, colour(Brown, 5)); break;
    case 1: thinLedge(t, Grey, 9); break;
    case 2:
      thinLedge(t, Slate, 10);
      for (int x = 1; x < 16; x += 5) rivetAt(t, x, 1, Slate, 10);
      break;
    case 3:
      for (int x = 0; x < 16; ++x) {
        // The rounded sine is 0 or 1, so the top lies on row 1 at x = 0, 5, 10 and 15 and on row 2
        // elsewhere. The grey pixel on row 6 shades the underside.
        const int top = 1 + static_cast<int>(std::lround(std::abs(std::sin(x * std::numbers::pi / 5.0))));
        t.rect(x, top, x, 5, colour(Grey, 15));
        t.set(x, 6, colour(Slate, 12));
      }
      break;
    case 4: thinLedge(t, Teal, 10); t.set(4, 6, colour(Teal, 12)); t.set(11, 7, colour(Teal, 12)); break;
    case 5:
      thinLedge(t, Rust, 9);
      t.set(4, 1, kWhite);
      t.set(10, 2, kWhite);
      t.rect(6, 6, 9, 15, colour(Sand, 12));
      break;
    case 6:
      thinLedge(t, Slate, 8);
      chain(t, 1);
      chain(t, 12);
      t.rect(0, 0, 15, 4, colour(Slate, 8));
      t.bevel(0, 8, 15, 12, Slate, 8);
      {
        // The platform is made wide and then cut back: sky replaces columns 3 to 11 above row 8,
        // and the outermost columns on rows 0 to 4. What is left above the plank are the narrow
        // strips by which it hangs.
        Tile s;
        emptySky(s);
        for (int y = 0; y < 8; ++y) {
          for (int x = 3; x < 12; ++x) t.set(x, y, s.at(x, y));
        }
        for (int y = 0; y < 5; ++y) {
          t.set(0, y, s.at(0, y));
          t.set(15, y, s.at(15, y));
        }
      }
      break;
    case 7: thinLedge(t, Gold, 10); break;
    case 8:
      thinLedge(t, Slate, 9);
      t.paint({"..K.......K..", ".KK.......KK.", "KKK.......KKK", ".KK.......KK.", "..K.......K.."},
              {{'K', colour(Gold, 12)}}, 1, 7);
      break;
    case 9:
      masonry(t, rng, {.ramp = Rust, .face = 8, .mortar = colour(Grey, 6)});
      // The bricks fill the whole tile first; sky then takes rows 8 to 15, leaving a ledge half a
      // tile thick.
      for (int y = 8; y < 16; ++y) {
        Tile s;
        emptySky(s);
        for (int x = 0; x < 16; ++x) t.set(x, y, s.at(x, y));
      }
      break;
    case 10:
      thinLedge(t, Soil, 7);
      grassTop(t, rng, Green, 9, 2);
      break;
    case 11:
      thinLedge(t, Grey, 8);
      crack(t, rng, 5, 0, 5, colour(Grey, 2));
      crack(t, rng, 11, 0, 5, colour(Grey, 2));
      // Two loose pixels below the ledge look like crumbs falling from it.
      t.set(7, 8, colour(Grey, 7));
      t.set(9, 10, colour(Grey, 6));
      break;
    default:
      thinLedge(t, Pink, 9);
      for (int x = 2; x < 14; x += 4) t.line(x, 6, x + 2, 8, colour(Slate, 10));
      break;
  }
}

// ---- Row 32: bonus and switch blocks -------------------------------------------------------------

void bonusRow(int column, Tile& t, Rng& rng) {
  switch (column) {
    case 0:
    case 1:
    case 2:
    case 3:
      // Columns 0 to 3 share one block. The first three are gold and get an emblem below; column 3
      // is the brown one with darker studs and matches none of the emblem branches, so it stays
      // blank.
      t.bevel(0, 0, 15, 15, column == 3 ? Brown : Gold, column == 3 ? 6 : 9, 2);
      for (int x : {2, 12}) {
        for (int y : {2, 12}) t.rect(x, y, x + 1, y + 1, colour(Gold, column == 3 ? 3 : 5));
      }
      if (column == 0) {
        t.paint({"...K...", "..KKK..", "KKKKKKK", ".KKKKK.", ".KK.KK.", "K.....K"},
                {{'K', colour(Gold, 15)}}, 4, 5);
      } else if (column == 1) {
        t.disc(7.5, 7.5, 3.5, colour(Gold, 14));
        t.rect(7, 5, 8, 10, colour(Gold, 7));
      } else if (column == 2) {
        t.paint({".KKK.", "KKKKK", ".KKK.", "..K.."}, {{'K', colour(Teal, 12)}}, 5, 6);
      }
      break;
    case 4:
    case 6:
    case 8:
    case 5:
    case 7:
    case 9: {
      // Columns 4 to 9 form pairs: 4 and 5 are Rust, 6 and 7 Blue, 8 and 9 Green. The even one is
      // the solid block and the odd one its dotted outline, so a pair shares its colour through
      // this line.
      const Ramp ramp = column < 6 ? Rust : (column < 8 ? Blue : Green);
      if (column % 2 == 0) {
        t.bevel(0, 0, 15, 15, ramp, 8, 2);
        t.rect(5, 5, 10, 10, colour(ramp, 12));
      } else {
        emptySky(t);
        // Each side is walked clockwise from its own corner in steps of 2: the top from the left,
        // the bottom from the right, the left side from below. All four corners are therefore set,
        // and the outline has 32 dots.
        for (int i = 0; i < 16; i += 2) {
          t.set(i, 0, colour(ramp, 9));
          t.set(15, i, colour(ramp, 9));
          t.set(15 - i, 15, colour(ramp, 9));
          t.set(0, 15 - i, colour(ramp, 9));
        }
      }
      break;
    }
    case 10:
      crate(t, rng, false);
      t.disc(5.5, 6.5, 2.2, colour(Rust, 10));
      t.disc(9.5, 6.5, 2.2, colour(Rust, 10));
      // The heart's point: rows narrow from columns 4 to 11 on row 7 to columns 7 and 8 on row 10,
      // and row 11 repeats those two. The discs above supply the two lobes.
      for (int y = 7; y < 12; ++y) t.line(4 + (y - 7), y, 11 - (y - 7), y, colour(Rust, 10));
      break;
    case 11:
      t.bevel(0, 0, 15, 15, Sand, 9, 2);
      crack(t, rng, 6, 2, 12, colour(Sand, 4));
      t.line(6, 7, 12, 5, colour(Sand, 4));
      break;
    default:
      t.bevel(0, 0, 15, 15, Rust, 9, 2);
      // The exclamation mark is a bar on rows 3 to 9 and a dot on rows 11 and 12, with row 10 left
      // as the gap.
      t.rect(7, 3, 8, 9, kWhite);
      t.rect(7, 11, 8, 12, kWhite);
      break;
  }
}

}  // namespace

// The one function here visible outside, since the row painters sit in an unnamed namespace. The
// row is not checked: 32 and any number without a case go to bonusRow, so the caller has to pass
// 13 to 32. A new row needs its case before default.
void drawMiddleRows(int row, int column, Tile& t, Rng& rng) {
  switch (row) {
    case 13: climbRow(column, t, rng); break;
    case 14: waterRow(column, t, rng); break;
    case 15: lavaRow(column, t, rng); break;
    case 16: swampRow(column, t, rng); break;
    case 17: daySkyRow(column, t, rng); break;
    case 18: nightSkyRow(column, t, rng); break;
    case 19: castleWallRow(column, t, rng); break;
    case 20: caveRow(column, t, rng); break;
    case 21: snowRow(column, t, rng); break;
    case 22: desertRow(column, t, rng); break;
    case 23: crystalRow(column, t, rng); break;
    case 24: castleRow(column, t, rng); break;
    case 25: templeRow(column, t, rng); break;
    case 26: lightsRow(column, t, rng); break;
    case 27: dungeonRow(column, t, rng); break;
    case 28: bannerRow(column, t, rng); break;
    case 29: plantRow(column, t, rng); break;
    case 30: hazardRow(column, t, rng); break;
    case 31: ledgeRow(column, t, rng); break;
    default: bonusRow(column, t, rng); break;
  }
}

}  // namespace brimstack::art
