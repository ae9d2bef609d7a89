// Sheet rows 33..65 of the terrain: doors and windows, containers, signs, cloud platforms,
// dungeon and jungle, tech, edged brick, dark stone, floors, marble, roofs, slopes, the sea,
// volcanoes, winter, coloured metal, glass, runes, magic, ores, furniture, drapes, wallpaper,
// boulders, the graveyard, circuits, rigging, treasure and plain blocks.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstdlib>
#include <utility>

#include "tools/terrain_art.h"
#include "tools/terrain_kit.h"

namespace brimstack::art {

namespace {

// Paints the 16 by 16 tiles of the later sheet rows, chosen by a row number and then a column from
// 0 to 12. The dispatcher at the end hands a row to its painter, which as a rule lays down a
// background and then stacks shapes on it, so the order of calls is part of the picture. Random
// detail comes from one generator passed down by reference; adding, dropping or moving a draw
// changes what later draws give. Some pieces are built on a scratch tile first, so that they can
// be turned, mirrored or cut without touching what is already painted.
const uint8_t kDark = colour(Grey, 1);

// The thirteen ramps used where a row is one design in thirteen colours.
constexpr Ramp kRowRamps[13] = {Rust, Brown, Sand, Gold, Moss, Green, Teal,
                                Blue, Night, Purple, Pink, Slate, Grey};

// Puts the plain sky back into rows y0 to y1, both included, and leaves the other rows as they
// are. The sky is drawn whole on a scratch tile and the wanted rows are copied, because emptySky
// works on a full tile. The rigging row uses it to cut off a rope below the thing that hangs from
// it.
void skyRows(Tile& t, int y0, int y1) {
  Tile s;
  emptySky(s);
  for (int y = y0; y <= y1; ++y) {
    for (int x = 0; x < 16; ++x) t.set(x, y, s.at(x, y));
  }
}

// Direction counts clockwise quarter turns: 0 points up, 1 right, 2 down and 3 left, which is the
// order of the first four columns of the sign row. The arrow gets a tile of its own because the
// turning works on a whole tile and would otherwise turn the panel behind it as well.
void arrowShape(Tile& t, int direction, uint8_t c) {
  // An arrow pointing up, turned a quarter at a time.
  Tile a;
  // Nine strings placed from row 3, so the upright arrow covers rows 3 to 11 with its tip at
  // columns 7 and 8.
  a.paint({".......KK.......", "......KKKK......", ".....KKKKKK.....", "....KKKKKKKK....",
           "...KKKKKKKKKK...", "......KKKK......", "......KKKK......", "......KKKK......",
           "......KKKK......"},
          {{'K', c}}, 0, 3);
  for (int i = 0; i < direction; ++i) {
    // Swapping x and y and then mirroring left to right makes one clockwise quarter turn. The tip
    // pixel at (7, 3) goes to (3, 7) and then to (12, 7), on the right. Either step alone would
    // give a mirror image, and the opposite order would turn the arrow the other way.
    a.transpose();
    a.flipHorizontal();
  }
  overlay(t, a);
}

// ---- Row 33: doors and windows ------------------------------------------------------------

void doorsRow(int column, Tile& t, Rng& rng) {
  // The wall goes down before the switch because several of the doors and windows leave part of
  // the tile uncovered. Columns such as 2, 3 and 7 paint over it completely, but the call is still
  // handed the same rng as their masonry, so skipping it for them could change their pattern.
  backWall(t, rng);
  switch (column) {
    case 0:
      // Two nested arches: the darker one is a pixel larger at the top and sides, and what the
      // lighter one leaves uncovered becomes the frame. Several of the doors below get their frame
      // in the same way, with two rectangles.
      arch(t, 2, 1, 13, 15, colour(Slate, 3));
      arch(t, 3, 2, 12, 15, colour(Slate, 8));
      for (int x = 4; x < 12; x += 2) t.line(x, 4, x, 15, colour(Slate, 6));
      rivetAt(t, 4, 8, Slate, 8);
      rivetAt(t, 10, 8, Slate, 8);
      break;
    case 1:
      t.rect(2, 0, 13, 15, colour(Slate, 3));
      t.rect(3, 0, 12, 15, colour(Slate, 8));
      for (int x = 4; x < 12; x += 2) t.line(x, 0, x, 15, colour(Slate, 6));
      t.rect(10, 5, 11, 7, colour(Gold, 11));
      rivetAt(t, 4, 12, Slate, 8);
      rivetAt(t, 10, 12, Slate, 8);
      break;
    case 2:
      masonry(t, rng, {.ramp = Rust, .face = 8, .mortar = colour(Grey, 6)});
      t.rect(3, 3, 12, 12, colour(Brown, 5));
      t.rect(4, 4, 11, 11, colour(Blue, 11));
      t.line(7, 4, 7, 11, colour(Brown, 6));
      t.line(4, 7, 11, 7, colour(Brown, 6));
      t.set(5, 5, colour(Blue, 15));
      break;
    case 3:
      stoneBlocks(t, rng, Grey, 9);
      t.disc(7.5, 7.5, 5.5, colour(Grey, 5));
      t.disc(7.5, 7.5, 4.3, colour(Gold, 12));
      t.line(7, 3, 7, 12, colour(Grey, 5));
      t.line(3, 7, 12, 7, colour(Grey, 5));
      break;
    case 4:
      // The blue, gold and green panes are plain rectangles laid over the red arch, so red stays
      // visible only in the curved part above row 5. The dividing lines come last because they run
      // over the seams between the panes.
      arch(t, 3, 1, 12, 14, colour(Grey, 3));
      arch(t, 4, 2, 11, 13, colour(Rust, 9));
      t.rect(4, 8, 7, 13, colour(Blue, 9));
      t.rect(8, 8, 11, 13, colour(Gold, 11));
      t.rect(4, 5, 11, 7, colour(Green, 9));
      t.line(7, 2, 7, 13, colour(Grey, 3));
      t.line(4, 8, 11, 8, colour(Grey, 3));
      break;
    case 5:
      // The glass is painted across the full width and the two shutters then cover columns 2 to 5
      // and 10 to 13, which leaves a blue strip from 6 to 9 between them.
      t.rect(2, 3, 13, 12, colour(Blue, 11));
      t.rect(2, 3, 5, 12, colour(Green, 7));
      t.rect(10, 3, 13, 12, colour(Green, 7));
      for (int y = 4; y < 12; y += 2) {
        t.line(2, y, 5, y, colour(Green, 4));
        t.line(10, y, 13, y, colour(Green, 4));
      }
      break;
    case 6:
      // A fence needs open air behind it, so the sky replaces the wall that was drawn before the
      // switch.
      emptySky(t);
      for (int x = 1; x < 16; x += 3) {
        t.rect(x, 2, x, 15, colour(Grey, 8));
        t.set(x, 1, colour(Grey, 11));
      }
      t.rect(0, 4, 15, 4, colour(Grey, 9));
      t.rect(0, 12, 15, 12, colour(Grey, 9));
      break;
    case 7:
      masonry(t, rng, {.ramp = Rust, .face = 7, .mortar = colour(Grey, 5)});
      arch(t, 4, 2, 11, 13, colour(Gold, 12));
      t.line(7, 2, 7, 13, colour(Brown, 5));
      t.line(4, 8, 11, 8, colour(Brown, 5));
      break;
    case 8:
      stoneBlocks(t, rng, Grey, 8);
      t.rect(4, 4, 11, 11, kDark);
      for (int x = 5; x < 11; x += 2) t.line(x, 4, x, 11, colour(Slate, 10));
      break;
    case 9:
      metalPlate(t, Slate, 8);
      t.box(2, 2, 13, 13, colour(Slate, 4));
      t.rect(6, 7, 9, 8, colour(Slate, 12));
      break;
    case 10:
      t.rect(2, 0, 13, 15, colour(Brown, 4));
      t.rect(3, 0, 12, 15, colour(Brown, 8));
      // The small disc and the short bar under it merge into one keyhole shape, and the gold ring
      // around them is the plate.
      t.disc(7.5, 7.0, 1.6, kDark);
      t.rect(7, 8, 8, 10, kDark);
      t.ring(7.5, 7.5, 3.2, 1.0, colour(Gold, 11));
      break;
    case 11:
      t.rect(2, 0, 13, 15, colour(Slate, 9));
      t.rect(4, 2, 11, 15, colour(Night, 0));
      break;
    // Column 12, the last variant of the row, has no case of its own and is drawn here.
    default:
      t.rect(2, 0, 13, 15, colour(Rust, 4));
      t.rect(3, 0, 12, 15, colour(Rust, 8));
      t.box(4, 2, 11, 6, colour(Rust, 6));
      t.box(4, 9, 11, 14, colour(Rust, 6));
      t.set(10, 8, colour(Gold, 13));
      break;
  }
}

// ---- Row 34: containers and signs -------------------------------------------------------------

void chest(Tile& t, bool open) {
  // Draws the chest without any background, so the caller has to paint one first; the container,
  // sea floor and treasure rows all do. It keeps to columns 1 to 14 and leaves row 15 free. The
  // body comes first, then the lid, which overlaps the top of the body in both states.
  t.rect(1, 7, 14, 14, colour(Brown, 8));
  t.rect(1, 7, 14, 7, colour(Brown, 11));
  t.line(1, 14, 14, 14, colour(Brown, 4));
  for (int x : {1, 14}) t.line(x, 7, x, 14, colour(Gold, 9));
  // When open, the gold fills rows 5 to 7 and hides the light top edge of the body, with the lid
  // standing behind it in rows 1 to 4. When closed, the lid reaches down to row 7, the dark line
  // is drawn over that row as the seam, and the lock follows last because it spans the seam.
  if (open) {
    t.rect(2, 5, 13, 7, colour(Gold, 13));
    t.set(4, 5, kWhite);
    t.rect(1, 1, 14, 4, colour(Brown, 6));
    t.rect(1, 1, 14, 1, colour(Brown, 9));
  } else {
    t.rect(1, 3, 14, 7, colour(Brown, 9));
    t.rect(1, 3, 14, 3, colour(Brown, 12));
    t.line(1, 7, 14, 7, colour(Brown, 4));
    t.rect(6, 6, 9, 9, colour(Gold, 11));
    t.set(7, 8, kDark);
  }
}

// The post is drawn before the board, so the lower edge of the board at row 9 covers its top end.
// The board takes up columns 1 to 14, and callers place their symbols inside that area afterwards.
void signBoard(Tile& t) {
  t.rect(7, 9, 8, 15, colour(Brown, 6));
  t.bevel(1, 2, 14, 9, Brown, 10);
}

// Columns 0 to 7 and 11 are vessels and boxes, 8 to 10 are sign boards and the last is a well.
// They stand on the dark wall, apart from the well, which swaps it for open sky.
void containerRow(int column, Tile& t, Rng& rng) {
  backWall(t, rng);
  switch (column) {
    case 0: chest(t, false); break;
    case 1: chest(t, true); break;
    case 2:
      t.disc(7.5, 9.5, 5.2, colour(Rust, 8));
      t.rect(5, 2, 10, 5, colour(Rust, 7));
      t.rect(4, 2, 11, 2, colour(Rust, 10));
      t.line(3, 9, 12, 9, colour(Rust, 11));
      t.set(5, 7, colour(Rust, 13));
      break;
    case 3:
      t.disc(7.5, 10.0, 4.5, colour(Blue, 8));
      t.rect(6, 2, 9, 6, colour(Blue, 8));
      t.rect(5, 1, 10, 2, colour(Blue, 10));
      t.line(4, 10, 11, 10, colour(Gold, 12));
      t.set(5, 8, colour(Blue, 13));
      break;
    case 4:
      t.disc(7.5, 10.0, 5.0, colour(Sand, 8));
      t.rect(6, 3, 9, 5, colour(Sand, 8));
      t.line(5, 5, 10, 5, colour(Brown, 6));
      t.set(5, 9, colour(Sand, 11));
      t.line(6, 11, 9, 11, colour(Sand, 5));
      break;
    case 5:
      t.rect(3, 1, 12, 15, colour(Brown, 6));
      t.line(3, 1, 3, 15, colour(Brown, 9));
      t.line(12, 1, 12, 15, colour(Brown, 3));
      for (int y : {3, 8, 13}) t.line(3, y, 12, y, colour(Slate, 5));
      break;
    case 6:
      // Four small crates from full-size ones: a crate is drawn on a scratch tile and then halved
      // by taking every second pixel in both directions. Target pixel (3, 5) reads (6, 10), and
      // the odd rows and columns are dropped. The flag is true where x + y is 0 or 16, so the two
      // crates on one diagonal differ from the two on the other. The scratch tile is new for each
      // crate, and all four draw on the same rng in turn.
      for (int x : {0, 8}) {
        for (int y : {0, 8}) {
          Tile c;
          crate(c, rng, (x + y) % 16 == 0);
          for (int dy = 0; dy < 8; ++dy) {
            for (int dx = 0; dx < 8; ++dx) t.set(x + dx, y + dy, c.at(dx * 2, dy * 2));
          }
        }
      }
      break;
    case 7:
      t.rect(2, 8, 13, 14, colour(Brown, 8));
      t.line(2, 8, 13, 8, colour(Brown, 11));
      // The five fruits are centred at 3.5, 5.7, 7.9, 10.1 and 12.3, alternating red and green and
      // starting with red. They come after the box, so their lower edge overlaps its rim.
      for (int i = 0; i < 5; ++i) t.disc(3.5 + i * 2.2, 7.0, 1.4, colour(i % 2 ? Green : Rust, 10));
      break;
    case 8:
      signBoard(t);
      t.rect(7, 3, 8, 6, colour(Rust, 8));
      t.rect(7, 8, 8, 8, colour(Rust, 8));
      break;
    case 9:
    case 10: {
      signBoard(t);
      Tile a;
      // The arrow is painted pointing right, on its own tile, so that column 10 can mirror it
      // without mirroring the shading of the board. It fills columns 4 to 10, which the mirroring
      // turns into 5 to 11; both fit inside the board.
      a.paint({"....K...", "KKKKKK..", "KKKKKKK.", "KKKKKK..", "....K..."}, {{'K', colour(Brown, 4)}}, 4,
              3);
      if (column == 10) a.flipHorizontal();
      overlay(t, a);
      break;
    }
    case 11:  // a basket
      t.rect(3, 8, 12, 14, colour(Sand, 9));
      for (int y = 9; y < 14; y += 2) t.line(3, y, 12, y, colour(Sand, 6));
      for (int x = 4; x < 12; x += 3) t.line(x, 8, x, 14, colour(Sand, 6));
      for (int x = 3; x <= 12; ++x) {
        // The handle is half a sine wave between the two upper corners of the basket. At x 3 and x
        // 12 the sine is 0, so the handle meets the rim at row 8; at x 7 and 8 it is 0.98, which
        // rounds to a rise of 4 and gives row 4.
        const int y = 8 - static_cast<int>(std::lround(4.0 * std::sin((x - 3) * std::numbers::pi / 9.0)));
        t.set(x, y, colour(Sand, 7));
      }
      break;
    default:
      emptySky(t);
      t.bevel(2, 9, 13, 15, Grey, 8);
      t.rect(4, 10, 11, 11, colour(Blue, 7));
      t.rect(2, 2, 3, 9, colour(Brown, 7));
      t.rect(12, 2, 13, 9, colour(Brown, 7));
      // The roof is built from the eaves upwards: row 2 runs from column 1 to 14, row 1 from 2 to
      // 13 and row 0 from 3 to 12, one pixel less on both sides per step.
      for (int y = 0; y < 3; ++y) t.line(1 + y, 2 - y, 14 - y, 2 - y, colour(Rust, 8));
      t.line(7, 3, 7, 8, colour(Sand, 9));
      t.rect(6, 7, 8, 8, colour(Slate, 7));
      break;
  }
}

// ---- Row 35: signs and panels -------------------------------------------------------------------

void signRow(int column, Tile& t, Rng& rng) {
  // The stone stays visible around the signs and their panels. It is also the first to use the
  // rng, and nothing later in this row draws from it.
  stoneBlocks(t, rng, Grey, 7);
  switch (column) {
    case 0:
    case 1:
    case 2:
    case 3:
      t.bevel(1, 1, 14, 14, Slate, 6);
      arrowShape(t, column, colour(Gold, 12));
      break;
    case 4:
      for (int y = 2; y < 14; ++y) {
        // Half the width grows from 0 at row 2 to 6 at row 13 by integer division. The line adds
        // one pixel on both sides, so the tip is two pixels wide, at 7 and 8, and the bottom row
        // runs from 1 to 14. The 11 is the number of steps between these rows; a change to the
        // loop limits needs a matching change here.
        const int half = (y - 2) * 6 / 11;
        t.line(8 - half - 1, y, 7 + half + 1, y, colour(Gold, 12));
      }
      t.rect(7, 5, 8, 9, kDark);
      t.rect(7, 11, 8, 12, kDark);
      break;
    case 5:
      t.disc(7.5, 7.5, 6.0, colour(Rust, 9));
      t.rect(3, 7, 12, 8, kWhite);
      break;
    case 6:
      t.disc(7.5, 7.5, 6.0, colour(Blue, 9));
      t.rect(7, 3, 8, 4, kWhite);
      t.rect(7, 6, 8, 12, kWhite);
      t.rect(6, 6, 6, 6, kWhite);
      break;
    case 7:
      t.bevel(1, 1, 14, 14, Gold, 10);
      skull(t, 5, 5);
      break;
    case 8:
      t.bevel(1, 1, 14, 14, Green, 7);
      t.rect(5, 3, 5, 12, colour(Grey, 13));
      t.rect(6, 3, 11, 7, colour(Green, 12));
      break;
    case 9:
      // Each smaller disc is painted over the previous one, so what remains visible of the larger
      // ones are rings. Drawn in the opposite order, the largest disc would hide the rest.
      t.disc(7.5, 7.5, 6.5, kWhite);
      t.disc(7.5, 7.5, 5.0, colour(Rust, 9));
      t.disc(7.5, 7.5, 3.4, kWhite);
      t.disc(7.5, 7.5, 1.8, colour(Rust, 9));
      break;
    case 10:
    case 11:
      // Both columns share the panel and the horizontal bar. Column 10 is green and gets the
      // upright bar that completes a plus, while column 11 is red and stays a minus.
      t.bevel(1, 1, 14, 14, column == 10 ? Green : Rust, 7);
      t.rect(3, 7, 12, 8, kWhite);
      if (column == 10) t.rect(7, 3, 8, 12, kWhite);
      break;
    default:
      t.bevel(1, 1, 14, 14, Slate, 6);
      t.ring(5.0, 7.5, 2.6, 1.2, colour(Gold, 12));
      t.rect(7, 7, 12, 8, colour(Gold, 12));
      t.rect(10, 9, 10, 10, colour(Gold, 12));
      t.rect(12, 9, 12, 10, colour(Gold, 12));
      break;
  }
}

// ---- Row 36: clouds, rainbow, balloons ------------------------------------------------------------

// One piece of a 3 x 3 cloud: billows along the edges that face the sky, rounded corners, shade
// underneath.
void cloudBlock(Tile& t, bool top, bool bottom, bool left, bool right) {
  // The flags name the sides that border on open sky. The sky is painted over the full tile first,
  // and the cloud pixels are then set on top wherever the edge tests let them through.
  skyGradient(t, Blue, 11, 12);
  // Here along runs beside the edge and across counts inwards from it. Two circles of radius 3.9,
  // centred at 4 and 12 along and 4.8 deep, form the bumps, and from depth 5 on everything is
  // cloud. In the middle of a bump one pixel of sky is left, while at the joint between bumps the
  // sky reaches three pixels in. Position 15 mirrors position 0, so the bumps go on evenly into
  // the next tile.
  const auto billow = [](int along, int across) {  // inside a row of bumps 8 pixels apart
    const double centre = along < 8 ? 4.0 : 12.0;
    return across >= 5 || std::hypot(along + 0.5 - centre, across + 0.5 - 4.8) <= 3.9;
  };
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      bool inside = true;
      // One test serves four sides by swapping the coordinates and counting from the far edge with
      // 15 minus the position. A pixel has to pass the test for every flagged side, which is what
      // rounds off a corner piece. With no flag set, the tile is solid cloud.
      if (top && !billow(x, y)) inside = false;
      if (bottom && !billow(x, 15 - y)) inside = false;
      if (left && !billow(y, x)) inside = false;
      if (right && !billow(y, 15 - x)) inside = false;
      if (!inside) continue;
      uint8_t c = colour(Grey, 15);
      // The last matching test wins: rows 11 and 12 of a bottom piece and columns 12 and up of a
      // right piece get a light grey, and then rows 13 and below of a bottom piece a darker one.
      // Asked the other way round, the darker band would be lost.
      if ((bottom && y > 10) || (right && x > 11)) c = colour(Slate, 13);
      if (bottom && y > 12) c = colour(Slate, 11);
      t.set(x, y, c);
    }
  }
  // Soft folds inside, so the middle is not a flat white square.
  for (const auto& [cx, cy] : {std::pair{4.5, 6.0}, std::pair{11.5, 10.0}}) {
    for (int x = 0; x < 16; ++x) {
      const double dx = x + 0.5 - cx;
      // Besides limiting the fold to its width, this keeps the value under the square root below
      // from going negative.
      if (std::abs(dx) > 2.6) continue;
      // This follows the lower half of a flattened circle, so the fold is a shallow curve open at
      // the top. For the first centre, column 4 has dx 0 and lands on row 8, while column 2 has dx
      // -2 and lands on row 7.
      const int y = static_cast<int>(cy + std::sqrt(2.6 * 2.6 - dx * dx) * 0.8);
      // Only pixels that are still pure white are changed, so a fold cannot draw on the sky beyond
      // the edge or on the shaded side.
      if (t.at(x, y) == colour(Grey, 15)) t.set(x, y, colour(Slate, 14));
    }
  }
}

// Part is 0, 1 or 2, counted from the left, and picks one tile of a bow that is three tiles wide.
// The distances are measured in the coordinates of the whole 48-pixel picture, so the bands meet
// at the tile borders. Its centre lies at x 24, the middle, and at y 22, below the tile.
void rainbow(Tile& t, int part) {
  static constexpr Ramp kBands[6] = {Rust, Fire, Gold, Green, Blue, Purple};
  skyGradient(t, Blue, 11, 12);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const double d = std::hypot(part * 16 + x + 0.5 - 24.0, y + 0.5 - 22.0);
      // The bands are 1.6 pixels wide and counted from the outer rim inwards. In the middle part
      // at column 7, row 2 is 19.5 from the centre and gives band 0, red; row 10 is 11.5 from it
      // and gives 5.3, cut to band 5, purple.
      const int band = static_cast<int>((20.0 - d) / 1.6);
      // The test on d is needed as well as the one on band, because the cast cuts towards zero: a
      // distance of 21 gives -0.6, which becomes band 0 and would thicken the red rim. Pixels
      // inside the sixth band stay sky.
      if (d <= 20.0 && band >= 0 && band < 6) t.set(x, y, colour(kBands[band], 10));
    }
  }
}

// Columns 0 to 8 are the nine cloud pieces in reading order, from top left to bottom right, with 4
// as the middle that has no open side. Columns 9 to 11 are the three parts of the rainbow, and the
// last is a balloon.
void cloudRow(int column, Tile& t, Rng& rng) {
  switch (column) {
    case 0: cloudBlock(t, true, false, true, false); break;
    case 1: cloudBlock(t, true, false, false, false); break;
    case 2: cloudBlock(t, true, false, false, true); break;
    case 3: cloudBlock(t, false, false, true, false); break;
    case 4: cloudBlock(t, false, false, false, false); break;
    case 5: cloudBlock(t, false, false, false, true); break;
    case 6: cloudBlock(t, false, true, true, false); break;
    case 7: cloudBlock(t, false, true, false, false); break;
    case 8: cloudBlock(t, false, true, false, true); break;
    case 9:
    case 10:
    case 11: rainbow(t, column - 9); break;
    default:
      skyGradient(t, Blue, 11, 12);
      t.disc(7.5, 6.0, 4.6, colour(Rust, 9));
      t.disc(6.0, 4.5, 1.4, colour(Rust, 13));
      t.set(7, 11, colour(Rust, 6));
      t.set(8, 11, colour(Rust, 6));
      // The string swings by one pixel from row to row: column 7 on even rows, 8 on odd ones.
      for (int y = 12; y < 16; ++y) t.set(7 + (y % 2), y, colour(Grey, 13));
      (void)rng;
      break;
  }
}

// ---- Row 37: dungeon stone ------------------------------------------------------------------------

void dungeonStoneRow(int column, Tile& t, Rng& rng) {
  switch (column) {
    case 0:
      stoneBlocks(t, rng, Slate, 6);
      mossOver(t, rng, 5);
      break;
    case 1:
      stoneBlocks(t, rng, Slate, 6);
      // The streaks get uneven lengths by a fixed rule and not from the rng. For x 1, 5, 9 and 13
      // the last row is 6, 9, 3 and 6.
      for (int x = 1; x < 16; x += 4) t.line(x, 0, x, 3 + (x * 3) % 9, colour(Green, 9));
      break;
    case 2:
      stoneBlocks(t, rng, Slate, 5);
      crack(t, rng, 3, 0, 16, colour(Slate, 1));
      crack(t, rng, 12, 2, 14, colour(Slate, 1));
      break;
    case 3:
      stoneBlocks(t, rng, Slate, 6);
      t.rect(4, 10, 11, 15, kDark);
      for (int x = 5; x < 11; x += 2) t.line(x, 10, x, 15, colour(Slate, 8));
      break;
    case 4:
      texture(t, rng, Slate, 6, 1);
      for (int i = 0; i < 3; ++i) {
        // The start is kept at column 8 or less, so that the streak, which reaches five pixels
        // further, ends by column 13.
        const int y = rng.range(2, 13);
        const int x = rng.range(1, 8);
        t.line(x, y, x + 5, y, colour(Blue, 9));
      }
      break;
    case 5:
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          // Joints are drawn only on the left and upper side of each 8-pixel slab. The slab beside
          // or below brings the next one, and so does the neighbouring tile, so a joint is one
          // pixel wide throughout.
          const bool edge = x % 8 == 0 || y % 8 == 0;
          t.set(x, y, edge ? colour(Slate, 2) : colour(Slate, (x / 8 + y / 8) % 2 ? 6 : 5));
        }
      }
      break;
    case 6: cobbles(t, rng, Slate, 5, 9, colour(Slate, 1)); break;
    case 7:
      stoneBlocks(t, rng, Slate, 5);
      t.line(2, 5, 7, 3, colour(Grey, 13));
      skull(t, 8, 8);
      break;
    case 8:
      t.fill(colour(Night, 0));
      // Upright and level bars take turns inside the loop, which makes them look woven. Where two
      // cross, the one drawn later is on top: the level bar at row 4 covers the upright one at
      // column 0, but the upright one at column 4 covers the level bar at row 0. Two separate
      // loops would put all bars of one direction on top. The gaps between them are 2 by 2 pixels.
      for (int i = 0; i < 16; i += 4) {
        t.rect(i, 0, i + 1, 15, colour(Rust, 6));
        t.rect(0, i, 15, i + 1, colour(Rust, 5));
      }
      break;
    case 9:
      stoneBlocks(t, rng, Slate, 6);
      t.rect(0, 6, 15, 9, colour(Grey, 5));
      t.line(0, 6, 15, 6, colour(Grey, 9));
      for (int x = 1; x < 16; x += 5) rivetAt(t, x, 7, Grey, 6);
      break;
    case 10:
      stoneBlocks(t, rng, Slate, 7);
      t.rect(4, 5, 5, 6, kDark);
      t.rect(10, 5, 11, 6, kDark);
      t.rect(7, 8, 8, 9, colour(Slate, 4));
      t.rect(5, 11, 10, 12, kDark);
      break;
    case 11: masonry(t, rng, {.ramp = Purple, .face = 5, .mortar = colour(Purple, 1)}); break;
    default: masonry(t, rng, {.ramp = Moss, .face = 5, .mortar = colour(Moss, 1)}); break;
  }
}

// ---- Row 38: jungle ----------------------------------------------------------------------------------

void bigLeaf(Tile& t, int angleStep) {
  // The leaf is turned in steps of 45 degrees: 0 lies flat, 1 runs from the upper left to the
  // lower right and 2 stands upright. Nothing is cleared here, so the caller paints the
  // background, and a second leaf lies over the first.
  const double a = angleStep * std::numbers::pi / 4;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // Here u is the distance along the leaf and v the distance across it, both from the tile
      // centre. The picture is not turned; instead each pixel is turned back into the frame of the
      // leaf and tested there, which leaves no holes at slanted angles.
      const double u = (x - 7.5) * std::cos(a) + (y - 7.5) * std::sin(a);
      const double v = -(x - 7.5) * std::sin(a) + (y - 7.5) * std::cos(a);
      // The half width is 4.5 in the middle and shrinks as a parabola to 0 at 7 pixels out, which
      // gives the pointed ends.
      const double half = 4.5 * (1.0 - (u / 7.0) * (u / 7.0));
      if (std::abs(u) <= 7.0 && std::abs(v) <= half) {
        // Pixels within 0.6 of the axis form the light central vein. For a flat leaf, rows 7 and 8
        // lie 0.5 away, so the vein is two pixels thick. The side with negative v is the brighter
        // half, which is the upper one when the leaf lies flat.
        t.set(x, y, colour(Green, std::abs(v) < 0.6 ? 12 : (v < 0 ? 9 : 7)));
      }
    }
  }
}

void jungleRow(int column, Tile& t, Rng& rng) {
  switch (column) {
    case 0: leaves(t, rng, Green, 7); break;
    case 1:
      stoneBlocks(t, rng, Moss, 6);
      vine(t, rng, 4);
      vine(t, rng, 11);
      break;
    case 2:
      backWall(t, rng);
      // Two canes, five pixels wide, with a light left side and a dark right side. The joint sits
      // at row 6 plus x % 3, so it is at row 8 for the first cane and at row 6 for the second.
      for (int x : {2, 9}) {
        t.rect(x, 0, x + 4, 15, colour(Moss, 9));
        t.line(x, 0, x, 15, colour(Moss, 12));
        t.line(x + 4, 0, x + 4, 15, colour(Moss, 5));
        t.line(x, 6 + x % 3, x + 4, 6 + x % 3, colour(Moss, 4));
      }
      break;
    case 3:
      stoneBlocks(t, rng, Sand, 8);
      vine(t, rng, 7);
      mossOver(t, rng, 4);
      break;
    case 4:
      emptySky(t);
      bigLeaf(t, 1);
      break;
    case 5:
      backWall(t, rng);
      vine(t, rng, 7);
      flower(t, Pink, 4, 3);
      flower(t, Gold, 12, 8);
      break;
    case 6:
      texture(t, rng, Brown, 4, 2, 8);
      for (int x = 2; x < 16; x += 5) crack(t, rng, x, 0, 16, colour(Brown, 2));
      break;
    case 7:
      earth(t, rng, 5);
      // Four roots, two pixels wide, that move sideways by one pixel after every fourth row, the
      // even ones to the left and the odd ones to the right. Root 1 starts at column 5 and root 2
      // at column 9; in rows 8 to 11 both stand at column 7, where the later one covers the
      // earlier.
      for (int i = 0; i < 4; ++i) {
        int x = 1 + i * 4;
        for (int y = 0; y < 16; ++y) {
          t.set(x, y, colour(Brown, 7));
          t.set(x + 1, y, colour(Brown, 5));
          if (y % 4 == 3) x += (i % 2 ? 1 : -1);
        }
      }
      break;
    case 8:
      stoneBlocks(t, rng, Grey, 7);
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          // The first test picks two of every five pixels in a slanted pattern, and the second
          // gives the moss a ragged lower end: it reaches down to row 9 where x % 4 is 0 and only
          // to row 6 where it is 3. No random numbers are used.
          if ((x * 7 + y * 3) % 5 < 2 && y < 10 - (x % 4)) t.set(x, y, colour(Moss, 8 + (x + y) % 3));
        }
      }
      break;
    case 9:
      earth(t, rng, 4);
      grassTop(t, rng, Green, 7, 5);
      for (int x = 1; x < 16; x += 3) t.line(x, 0, x, 6, colour(Green, 10));
      break;
    case 10:
      emptySky(t);
      for (int x : {2, 6, 9, 13}) {
        // The four vines get 10, 14, 13 and 9 rows by a fixed rule. The length has to stay below
        // 16, because the bright tip is set on the row just after the vine.
        const int length = 8 + (x * 5) % 8;
        for (int y = 0; y < length; ++y) t.set(x + (y / 5) % 2, y, colour(Green, 8));
        t.set(x, length, colour(Green, 11));
      }
      break;
    case 11:
      emptySky(t);
      // A flat leaf and an upright one make a cross, and the upright one, drawn second, lies on
      // top in the middle.
      bigLeaf(t, 0);
      bigLeaf(t, 2);
      break;
    default:
      t.bevel(1, 0, 14, 15, Brown, 8);
      t.rect(3, 3, 5, 5, colour(Rust, 9));
      t.rect(10, 3, 12, 5, colour(Rust, 9));
      t.rect(4, 4, 4, 4, kDark);
      t.rect(11, 4, 11, 4, kDark);
      t.rect(7, 6, 8, 9, colour(Brown, 5));
      t.rect(4, 11, 11, 13, kDark);
      for (int x = 5; x < 11; x += 2) t.set(x, 11, kWhite);
      break;
  }
}

// ---- Row 39: machines and panels --------------------------------------------------------------------

void techRow(int column, Tile& t, Rng& rng) {
  // The plate is the background for the columns that put separate parts on it. Columns 2, 3 and 4
  // fill the tile with a colour of their own instead.
  metalPlate(t, Slate, 6);
  switch (column) {
    case 0:
      for (int y = 3; y < 13; y += 3) {
        for (int x = 3; x < 13; x += 3) {
          // One draw per lamp, on a grid of four by four. The four results are equally split
          // between red, green, gold and slate, which looks like an unlit lamp against the slate
          // plate.
          const int pick = rng.range(0, 3);
          const Ramp lamp = pick == 0 ? Rust : (pick == 1 ? Green : (pick == 2 ? Gold : Slate));
          t.set(x, y, colour(lamp, 12));
        }
      }
      break;
    case 1:
      t.rect(2, 2, 13, 11, colour(Blue, 3));
      t.rect(3, 3, 12, 10, colour(Blue, 6));
      t.line(3, 8, 6, 5, colour(Blue, 12));
      t.line(6, 5, 9, 7, colour(Blue, 12));
      t.line(9, 7, 12, 4, colour(Blue, 12));
      break;
    case 2:
      t.fill(colour(Slate, 2));
      for (int i = 0; i < 4; ++i) {
        const Ramp wire = i == 0 ? Rust : (i == 1 ? Blue : (i == 2 ? Gold : Green));
        // The wires start at rows 2, 6, 10 and 14 and move one row after columns 4, 9 and 14, even
        // ones up and odd ones down. Wire 1 goes from row 6 to 9 and wire 2 from 10 to 7, so they
        // share row 8 from column 10 to 14, where the later wire is the one that shows.
        int y = 2 + i * 4;
        for (int x = 0; x < 16; ++x) {
          t.set(x, y, colour(wire, 9));
          if (x % 5 == 4) y += (i % 2 ? 1 : -1);
        }
      }
      break;
    case 3:
      t.fill(colour(Green, 3));
      for (int i = 0; i < 6; ++i) {
        // The start is at most 12, so the solder point three pixels further on stays in the tile.
        // The dark chip is drawn after the loop and hides any trace that runs beneath it.
        const int x = rng.range(1, 12);
        const int y = rng.range(1, 14);
        t.line(x, y, x + 3, y, colour(Gold, 10));
        t.set(x + 3, y, colour(Grey, 13));
      }
      t.rect(5, 5, 9, 9, kDark);
      break;
    case 4:
      t.fill(colour(Grey, 2));
      // Five units, two rows high with a dark row between them. The lamp at column 12 is always
      // green, while the one at column 10 is gold or green by an even chance.
      for (int y = 1; y < 16; y += 3) {
        t.rect(1, y, 14, y + 1, colour(Grey, 5));
        t.set(12, y, colour(Green, 12));
        t.set(10, y, colour(rng.chance(50) ? Gold : Green, 11));
      }
      break;
    case 5:
      t.disc(7.5, 7.5, 4.5, colour(Rust, 10));
      t.disc(6.5, 6.5, 1.8, colour(Rust, 14));
      t.ring(7.5, 7.5, 5.0, 1.0, colour(Slate, 3));
      break;
    case 6:
    case 7: {
      const Ramp glow = column == 6 ? Green : Blue;
      t.rect(4, 0, 11, 15, colour(glow, 9));
      t.line(4, 0, 4, 15, colour(Slate, 10));
      t.line(11, 0, 11, 15, colour(Slate, 4));
      t.line(6, 0, 6, 15, colour(glow, 13));
      // The bubbles are limited to columns 6 to 10, so they cannot fall on the light and dark edge
      // lines at 4 and 11 that make the tube look round.
      for (int i = 0; i < 3; ++i) t.set(rng.range(6, 10), rng.range(1, 14), colour(glow, 15));
      break;
    }
    case 8:
      for (int y = 3; y < 13; y += 3) {
        for (int x = 3; x < 13; x += 3) t.rect(x, y, x + 1, y + 1, colour(Grey, 12));
      }
      break;
    case 9:
      t.rect(4, 2, 11, 14, colour(Grey, 3));
      t.rect(6, 1, 9, 1, colour(Grey, 9));
      t.rect(5, 8, 10, 13, colour(Green, 10));
      t.rect(5, 3, 10, 7, colour(Grey, 5));
      break;
    case 10:
      t.bevel(3, 3, 12, 12, Grey, 12);
      t.rect(5, 6, 5, 8, kDark);
      t.rect(10, 6, 10, 8, kDark);
      t.rect(7, 10, 8, 11, kDark);
      break;
    case 11:
      for (int y : {4, 10}) {
        t.rect(0, y, 15, y + 2, colour(Rust, 8));
        t.line(0, y, 15, y, colour(Rust, 11));
      }
      break;
    default:
      t.line(7, 1, 7, 15, colour(Grey, 12));
      t.line(3, 4, 12, 4, colour(Grey, 12));
      t.line(4, 8, 11, 8, colour(Grey, 12));
      t.disc(7.5, 1.0, 1.0, colour(Rust, 12));
      break;
  }
}

// ---- Row 40: brick with stone edges, as nine pieces and singles ------------------------------------

void edgedBrickRow(int column, Tile& t, Rng& rng) {
  // All thirteen variants share this brickwork; the stone edging is laid over it. The first nine
  // columns are the pieces of a 3 by 3 frame in reading order, then come a tile closed on all
  // sides, a level strip and an upright one.
  masonry(t, rng, {.ramp = Grey, .face = 8, .mortar = colour(Grey, 4)});
  // The edging is a band three pixels wide on each flagged side. The order decides the corners:
  // the left and right bands are drawn after the upper and lower ones and so run through to the
  // corner.
  const auto edge = [&](bool top, bool bottom, bool left, bool right) {
    if (top) t.bevel(0, 0, 15, 2, Sand, 11);
    if (bottom) t.bevel(0, 13, 15, 15, Sand, 9);
    if (left) t.bevel(0, 0, 2, 15, Sand, 10);
    if (right) t.bevel(13, 0, 15, 15, Sand, 9);
  };
  switch (column) {
    case 0: edge(true, false, true, false); break;
    case 1: edge(true, false, false, false); break;
    case 2: edge(true, false, false, true); break;
    case 3: edge(false, false, true, false); break;
    case 4: break;
    case 5: edge(false, false, false, true); break;
    case 6: edge(false, true, true, false); break;
    case 7: edge(false, true, false, false); break;
    case 8: edge(false, true, false, true); break;
    case 9: edge(true, true, true, true); break;
    case 10: edge(true, true, false, false); break;
    case 11: edge(false, false, true, true); break;
    default:
      // The keystone stands on a normal upper edge piece and reaches four rows further down than
      // the band, so it has to be drawn after it.
      edge(true, false, false, false);
      t.rect(5, 0, 10, 6, colour(Sand, 12));
      t.box(5, 0, 10, 6, colour(Sand, 6));
      break;
  }
}

// ---- Row 41: dark stone ---------------------------------------------------------------------------

void darkStoneRow(int column, Tile& t, Rng& rng) {
  switch (column) {
    case 0:
      texture(t, rng, Purple, 2, 1);
      t.line(3, 2, 9, 8, colour(Purple, 7));
      t.line(10, 10, 13, 13, colour(Purple, 6));
      break;
    case 1: masonry(t, rng, {.ramp = Purple, .face = 3, .mortar = colour(Night, 0)}); break;
    case 2:
      // Four stone columns, each four pixels wide, with a light left side, a plain middle and a
      // dark right side. The joints are shifted from one column to the next by the term col * 5:
      // they fall on rows 0 and 11, then 6, then 1 and 12, then 7.
      for (int x = 0; x < 16; ++x) {
        const int col = x / 4;
        for (int y = 0; y < 16; ++y) {
          const int s = x % 4 == 0 ? 6 : (x % 4 == 3 ? 2 : 4);
          t.set(x, y, colour(Slate, (y + col * 5) % 11 == 0 ? 1 : s));
        }
      }
      break;
    case 3: cobbles(t, rng, Grey, 4, 9, colour(Grey, 1)); break;
    case 4:
      stoneBlocks(t, rng, Grey, 4);
      t.ring(7.5, 7.5, 4.0, 1.0, colour(Grey, 7));
      break;
    case 5:
      // With courses of 8 rows and blocks of 16 pixels, a block is as wide as the tile, which
      // gives much larger stones than the default sizes.
      masonry(t, rng, {.ramp = Grey, .face = 4, .mortar = colour(Grey, 1), .courseHeight = 8,
                       .blockLength = 16});
      break;
    case 6:
      texture(t, rng, Grey, 2, 1);
      t.line(0, 4, 15, 9, colour(Grey, 6));
      t.line(4, 15, 12, 0, colour(Grey, 5));
      break;
    case 7:
      texture(t, rng, Grey, 3, 1);
      crack(t, rng, 5, 0, 16, colour(Purple, 9));
      crack(t, rng, 11, 5, 11, colour(Purple, 8));
      break;
    case 8:
      stoneBlocks(t, rng, Slate, 3);
      t.paint({"K..K", ".KK.", "K..K"}, {{'K', colour(Teal, 7)}}, 2, 2);
      t.paint({"KKK", "K.K", "KKK"}, {{'K', colour(Teal, 7)}}, 10, 10);
      break;
    case 9:
      texture(t, rng, Grey, 8, 1);
      speckle(t, rng, colour(Grey, 2), 14);
      speckle(t, rng, colour(Pink, 9), 6);
      break;
    case 10:
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          // Small bricks in courses of four rows, of which the last is mortar. Odd courses are
          // shifted by two pixels, so the upright joints fall on columns 0, 4, 8 and 12 in one
          // course and on 2, 6, 10 and 14 in the next. The odd courses are also one shade lighter.
          const int row = y / 4;
          const int ox = (row % 2) * 2;
          t.set(x, y, (y % 4 == 3 || (x + ox) % 4 == 0) ? colour(Slate, 2) : colour(Slate, 5 + (row % 2)));
        }
      }
      break;
    case 11:
      cobbles(t, rng, Slate, 7, 4, colour(Slate, 2));
      break;
    default:
      texture(t, rng, Grey, 2, 1);
      speckle(t, rng, colour(Grey, 7), 10);
      t.bevel(0, 0, 15, 15, Grey, 2);
      break;
  }
}

// ---- Row 42: floors --------------------------------------------------------------------------------

void floorRow(int column, Tile& t, Rng& rng) {
  // The square in the upper left corner gets the second colour, b. With size 8 the tile holds 2 by
  // 2 squares and with size 4 it holds 4 by 4; both are even numbers, so the pattern goes on
  // without a break into the next tile. A size that gives an odd number of squares would put two
  // equal ones side by side.
  const auto checker = [&](uint8_t a, uint8_t b, int size) {
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) t.set(x, y, ((x / size + y / size) % 2) ? a : b);
    }
  };
  switch (column) {
    case 0: checker(colour(Grey, 14), colour(Grey, 3), 8); break;
    case 1: checker(colour(Rust, 9), colour(Sand, 13), 4); break;
    case 2:
      checker(colour(Blue, 8), colour(Blue, 9), 8);
      for (int i = 0; i < 16; i += 8) {
        t.line(i, 0, i, 15, colour(Blue, 4));
        t.line(0, i, 15, i, colour(Blue, 4));
      }
      break;
    case 3:
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          // The mosaic has cells of 2 by 2 pixels, and the cell position picks the colour by a
          // fixed rule. Cell (0, 0) gives 0, teal; cell (1, 0) gives 7 % 5 = 2, red. Results 3 and
          // 4 both mean sand, so sand is the most frequent. The lower right pixel of a cell is the
          // grey joint.
          const int pick = (x / 2 * 7 + y / 2 * 3) % 5;
          const Ramp r = pick == 0 ? Teal : (pick == 1 ? Gold : (pick == 2 ? Rust : Sand));
          t.set(x, y, (x % 2 == 1 && y % 2 == 1) ? colour(Grey, 4) : colour(r, 9));
        }
      }
      break;
    case 4:
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          // The floor is split into diagonal bands, four steps of x + y wide. Bands with an even
          // number have shade 9 and a dark joint where x - y is a multiple of 8; the odd ones run
          // through unbroken in shade 8. Adding 16 keeps the left side positive, since x - y can
          // be as low as -15.
          const int k = ((x + y) / 4) % 2 == 0 ? (x - y + 16) % 8 : (x + y) % 8;
          t.set(x, y, colour(Brown, k == 0 ? 5 : 9 - ((x + y) / 4) % 2));
        }
      }
      break;
    case 5:
      t.fill(colour(Sand, 5));
      for (int y = 0; y < 16; y += 4) {
        for (int x = 0; x < 16; x += 8) {
          // Every second row of stones is shifted by half the spacing of 8. This takes the last
          // stone of such a row past the right border, up to column 18, and wrapAt brings that
          // part back in on the left, where it joins the next tile.
          const int ox = (y / 4) % 2 * 4;
          for (int dy = 0; dy < 3; ++dy) {
            // A stone is three rows high, and its middle row is one pixel longer at both ends: 7
            // pixels against 5. At a spacing of 8, one pixel of the dark ground stays visible
            // between neighbours at the widest point.
            for (int dx = -2 + (dy == 1 ? -1 : 0); dx <= 2 + (dy == 1 ? 1 : 0); ++dx) {
              t.wrapAt(x + ox + dx + 3, y + dy, colour(Sand, 10));
            }
          }
        }
      }
      break;
    case 6: masonry(t, rng, {.ramp = Rust, .face = 9, .mortar = colour(Sand, 8), .courseHeight = 8}); break;
    case 7: checker(colour(Green, 8), colour(Green, 10), 4); break;
    case 8:
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          // The distance counts steps across and down from the point (4, 4) of each 8-pixel cell,
          // so pixels of equal distance form a diamond. Below 4 it is filled here. The carpet
          // further down keeps distance 3 alone, which leaves just the outline.
          const int d = std::abs((x % 8) - 4) + std::abs((y % 8) - 4);
          t.set(x, y, d < 4 ? colour(Purple, 9) : colour(Purple, 5));
        }
      }
      break;
    case 9: masonry(t, rng, {.ramp = Grey, .face = 10, .mortar = colour(Grey, 6), .courseHeight = 8}); break;
    case 10:
      t.fill(colour(Slate, 2));
      // The bars sit on the even columns; the odd ones keep the dark fill and read as the gaps of
      // a grating.
      for (int x = 0; x < 16; x += 2) t.line(x, 0, x, 15, colour(Slate, 9));
      t.rect(0, 0, 15, 1, colour(Slate, 11));
      break;
    case 11:
    case 12: {
      const Ramp r = column == 11 ? Rust : Blue;
      t.fill(colour(r, 6));
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          const int d = std::abs((x % 8) - 4) + std::abs((y % 8) - 4);
          if (d == 3) t.set(x, y, colour(Gold, 10));
        }
      }
      break;
    }
    default: break;
  }
}

// ---- Row 43: marble ---------------------------------------------------------------------------------

void marble(Tile& t, Rng& rng, Ramp ramp, int base, Ramp vein) {
  // The ground is laid first and two veins wander over it, one downwards and one across. They move
  // by at most one pixel per step, so they stay connected, and they use wrapAt because the walk
  // may leave the tile: starting at column 15, one step to the right is enough.
  texture(t, rng, ramp, base, 1, 4);
  int x = rng.range(0, 15);
  for (int y = 0; y < 16; ++y) {
    t.wrapAt(x, y, colour(vein, base - 4));
    x += rng.range(-1, 1);
  }
  int y2 = rng.range(0, 15);
  for (int xx = 0; xx < 16; ++xx) {
    // The second vein leaves out a pixel in about three of ten cases and so looks broken. Its row
    // still moves on after a gap, so it continues where it would have been. Both random draws
    // happen at every step, whether or not a pixel is set.
    if (rng.chance(70)) t.wrapAt(xx, y2, colour(vein, base - 3));
    y2 += rng.range(-1, 1);
  }
}

void marbleRow(int column, Tile& t, Rng& rng) {
  switch (column) {
    case 0: marble(t, rng, Grey, 14, Slate); t.bevel(0, 0, 15, 15, Grey, 14); break;
    case 1: marble(t, rng, Green, 7, Green); t.bevel(0, 0, 15, 15, Green, 7); break;
    case 2: marble(t, rng, Grey, 3, Grey); t.bevel(0, 0, 15, 15, Grey, 3); break;
    case 3: marble(t, rng, Pink, 12, Pink); t.bevel(0, 0, 15, 15, Pink, 12); break;
    case 4:
      // Columns 4, 5 and 6 belong together as the shaft, the head and the foot of one pillar. All
      // three draw the same shaft with the same arguments, so that they line up when stacked; the
      // head covers rows 0 to 5 and the foot rows 10 to 15.
      backWall(t, rng);
      pillarShaft(t, Grey, 13);
      break;
    case 5:
      backWall(t, rng);
      pillarShaft(t, Grey, 13);
      t.bevel(1, 0, 14, 3, Grey, 13);
      t.bevel(2, 4, 13, 5, Gold, 10);
      break;
    case 6:
      backWall(t, rng);
      pillarShaft(t, Grey, 13);
      t.bevel(2, 10, 13, 11, Gold, 10);
      t.bevel(1, 12, 14, 15, Grey, 13);
      break;
    case 7:
      marble(t, rng, Grey, 14, Slate);
      t.rect(0, 6, 15, 9, colour(Gold, 10));
      t.line(0, 6, 15, 6, colour(Gold, 13));
      t.line(0, 9, 15, 9, colour(Gold, 6));
      break;
    case 8:
      marble(t, rng, Grey, 13, Slate);
      t.line(0, 7, 15, 7, colour(Grey, 9));
      break;
    case 9:
      marble(t, rng, Grey, 13, Teal);
      // Joints are drawn on the upper and left side only; the slabs to the right and below bring
      // theirs, so they do not double up.
      t.line(0, 0, 15, 0, colour(Grey, 9));
      t.line(0, 0, 0, 15, colour(Grey, 9));
      break;
    case 10: masonry(t, rng, {.ramp = Grey, .face = 13, .mortar = colour(Grey, 9), .courseHeight = 8}); break;
    case 11:
      backWall(t, rng);
      // The dark arch is three pixels smaller at the top and sides than the light one, and that
      // difference is what remains as the stone surround.
      arch(t, 0, 4, 15, 15, colour(Grey, 13));
      arch(t, 3, 7, 12, 15, colour(Slate, 2));
      break;
    default:
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) t.set(x, y, colour(Grey, ((x / 4 + y / 4) % 2) ? 14 : 11));
      }
      break;
  }
}

// ---- Row 44: roofs -----------------------------------------------------------------------------

void roofTiles(Tile& t, Ramp ramp, int face) {
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const int row = y / 4;
      // The tiles are 6 pixels wide and 4 rows high, and every second row is shifted by half a
      // tile. Then u is the column and v the row inside a single tile.
      const int ox = (row % 2) * 3;
      const int u = (x + ox) % 6;
      const int v = y % 4;
      int s = face;
      // The order of the tests sets the priority. The gap below a tile and the one at its left
      // side come first, four shades darker; the light upper row follows, and then the two
      // right-hand columns in shadow. With face 8 these are 4, 10 and 7, and the rest stays 8. In
      // the upper row the left gap is left out, so the light edge runs through unbroken.
      if (v == 3 || (u == 0 && v > 0)) s = face - 4;
      else if (v == 0) s = face + 2;
      else if (u >= 4) s = face - 1;
      t.set(x, y, colour(ramp, s));
    }
  }
}

void roofRow(int column, Tile& t, Rng& rng) {
  switch (column) {
    case 0: roofTiles(t, Rust, 8); break;
    case 1: roofTiles(t, Slate, 7); break;
    case 2:
      texture(t, rng, Gold, 8, 2, 8);
      for (int x = 0; x < 16; x += 2) t.line(x, 0, x + 1, 15, colour(Gold, 5));
      break;
    case 3:
    case 4: {
      // The tiles are drawn on a scratch tile and the part below the diagonal is copied over the
      // sky. Row 0 takes just column 15, and row 15 takes the full width. The edge pixel is set
      // after its row has been copied, since it lies on the first copied pixel. Column 4 mirrors
      // the finished tile, which makes the other side of the roof.
      emptySky(t);
      Tile r;
      roofTiles(r, Rust, 8);
      for (int y = 0; y < 16; ++y) {
        for (int x = 15 - y; x < 16; ++x) t.set(x, y, r.at(x, y));
        t.set(15 - y, y, colour(Rust, 12));
      }
      if (column == 4) t.flipHorizontal();
      break;
    }
    case 5:
      roofTiles(t, Rust, 8);
      t.rect(0, 0, 15, 3, colour(Rust, 5));
      t.line(0, 0, 15, 0, colour(Rust, 11));
      break;
    case 6:
      emptySky(t);
      t.rect(4, 4, 11, 15, colour(Rust, 7));
      t.rect(3, 2, 12, 4, colour(Grey, 8));
      masonry(t, rng, {.ramp = Rust, .face = 7, .mortar = colour(Grey, 5), .courseHeight = 4,
                       .blockLength = 4});
      {
        // The masonry call has no limits for the area it fills, so the chimney is cut out
        // afterwards: sky is copied back to the left of column 4, to the right of column 11 and
        // above row 3. The cap and the smoke reach into that area and therefore have to follow
        // this block.
        Tile s;
        emptySky(s);
        for (int y = 0; y < 16; ++y) {
          for (int x = 0; x < 16; ++x) {
            if (x < 4 || x > 11 || y < 3) t.set(x, y, s.at(x, y));
          }
        }
      }
      t.rect(3, 3, 12, 4, colour(Grey, 9));
      t.disc(9.0, 1.0, 1.3, colour(Grey, 7));
      break;
    case 7:
      roofTiles(t, Rust, 8);
      t.rect(0, 12, 15, 15, colour(Slate, 7));
      t.line(0, 12, 15, 12, colour(Slate, 11));
      break;
    case 8: roofTiles(t, Brown, 8); break;
    case 9: roofTiles(t, Green, 7); break;
    case 10: roofTiles(t, Blue, 7); break;
    case 11:
      roofTiles(t, Slate, 7);
      t.rect(4, 5, 11, 12, colour(Brown, 6));
      t.rect(5, 6, 10, 12, colour(Gold, 12));
      t.line(7, 6, 7, 12, colour(Brown, 6));
      break;
    default:
      emptySky(t);
      t.rect(7, 4, 8, 15, colour(Grey, 9));
      t.line(3, 4, 12, 4, colour(Grey, 10));
      t.paint({"..KK", "KKKK", "..KK"}, {{'K', colour(Rust, 10)}}, 9, 1);
      t.set(7, 3, colour(Gold, 12));
      break;
  }
}

// ---- Rows 45 and 46: slopes ----------------------------------------------------------------------

// Fills the part of the tile below the line from (0, leftHeight) to (16, rightHeight), heights
// measured from the bottom, with the material; the rest is sky. ceiling flips it upside down.
void slope(Tile& t, const Tile& material, double leftHeight, double rightHeight, bool ceiling,
           Ramp rim, int rimShade) {
  emptySky(t);
  for (int x = 0; x < 16; ++x) {
    // The height is taken at the middle of the pixel column, and lround rounds halves upwards
    // here. For a slope from 0 to 16, column 0 has 0.5, which becomes 1 and fills just the bottom
    // row, and column 15 has 15.5, which becomes 16 and fills the column to the top.
    const double h = leftHeight + (rightHeight - leftHeight) * (x + 0.5) / 16.0;
    const int top = 16 - static_cast<int>(std::lround(h));
    for (int y = std::max(0, top); y < 16; ++y) {
      // For a ceiling the outline is mirrored but the material is read at the same place it is
      // written to. The stones or the earth therefore stay upright and line up with full blocks
      // beside them.
      const int yy = ceiling ? 15 - y : y;
      t.set(x, yy, material.at(x, yy));
    }
    // A column with height 0 has top 16 and no ground, so it gets no rim either.
    if (top >= 0 && top < 16) {
      t.set(x, ceiling ? 15 - top : top, colour(rim, rimShade));
      // The second rim pixel lies one further into the ground and is two shades darker. A column
      // that is one pixel high has no room for it. The 14 - top is the mirrored form of top + 1.
      if (top + 1 < 16) t.set(x, ceiling ? 14 - top : top + 1, colour(rim, rimShade - 2));
    }
  }
}

// One function for two sheet rows: grassy gives earth with a green rim, otherwise it is stone with
// a light grey rim. The material is drawn as a full tile, and slope then cuts the shape from it.
void slopeRow(int column, Tile& t, Rng& rng, bool grassy) {
  Tile material;
  if (grassy) {
    earth(material, rng, 6);
  } else {
    stoneBlocks(material, rng, Grey, 8);
  }
  const Ramp rim = grassy ? Green : Grey;
  const int rimShade = grassy ? 11 : 12;
  // Left and right height for each column, in pixels from the bottom. Columns 2 and 3 make one
  // gentle ramp over two tiles, 0 to 8 and then 8 to 16; 5 followed by 4 is the way down. Column
  // 10 is a level half block. Columns 6 and 7 repeat the first two shapes because they are turned
  // into ceilings below, so the table and that test have to change together.
  static constexpr double kShapes[13][2] = {{0, 16}, {16, 0}, {0, 8},  {8, 16}, {8, 0},
                                            {16, 8}, {0, 16}, {16, 0}, {4, 12}, {12, 4},
                                            {8, 8},  {0, 4},  {4, 0}};
  const bool ceiling = column == 6 || column == 7;
  slope(t, material, kShapes[column][0], kShapes[column][1], ceiling, rim, rimShade);
}

// ---- Row 47: the sea's plants and animals -----------------------------------------------------

void seaWater(Tile& t, Rng& rng) { liquid(t, rng, Blue, 6, -1, 5); }

// The table holds start and end points for three branches, and all three are drawn whatever the
// seed is. The seed only changes which comes first, and so which branch lies on top where they
// overlap; it must not be negative, as it goes into an array index. A second line, one pixel to
// the right and darker, gives the branches thickness.
void coral(Tile& t, Ramp ramp, int seed) {
  const int branches[3][4] = {{7, 15, 3, 4}, {7, 12, 12, 5}, {6, 10, 5, 2}};
  for (int i = 0; i < 3; ++i) {
    const int* b = branches[(i + seed) % 3];
    t.line(b[0], b[1], b[2], b[3], colour(ramp, 10));
    t.line(b[0] + 1, b[1], b[2] + 1, b[3], colour(ramp, 8));
    t.disc(b[2] + 0.5, b[3] + 0.0, 1.2, colour(ramp, 12));
  }
  t.rect(5, 14, 10, 15, colour(ramp, 7));
}

void seaLifeRow(int column, Tile& t, Rng& rng) {
  // Water is the ground for the whole row, and the plants and animals are painted over it.
  seaWater(t, rng);
  switch (column) {
    case 0:
      for (int x : {4, 10}) {
        // The stems shift by one pixel every three rows. The starting columns 4 and 10 are six
        // apart, which is two full shifts, so both stems sway in the same direction at the same
        // height.
        for (int y = 2; y < 16; ++y) t.set(x + ((y + x) / 3) % 2, y, colour(Green, 8));
      }
      break;
    case 1: coral(t, Rust, 0); break;
    case 2: coral(t, Pink, 1); break;
    case 3:
      // The fan is counted from its narrow end, and 18 - y turns it over: step 4 sets a single
      // pixel on row 14, and step 14 works on row 4 from column 2 to 12. The test on dx + y leaves
      // out every second pixel, so the water shows through like a net.
      for (int y = 4; y < 15; ++y) {
        const int half = (y - 4) / 2;
        for (int dx = -half; dx <= half; ++dx) {
          if ((dx + y) % 2 == 0) t.set(7 - dx, 18 - y, colour(Fire, 10));
        }
      }
      t.rect(7, 13, 8, 15, colour(Fire, 7));
      break;
    case 4:
      t.rect(0, 13, 15, 15, colour(Sand, 10));
      t.disc(7.5, 11.0, 3.5, colour(Pink, 12));
      t.rect(4, 11, 11, 12, colour(Pink, 12));
      for (int x = 5; x < 11; x += 2) t.line(x, 8, 7, 12, colour(Pink, 8));
      break;
    case 5:
      for (int i = 0; i < 5; ++i) {
        // The first arm points straight up, because rows count downwards and -90 degrees therefore
        // means up; its end is at (8, 2). The other four follow in steps of 72 degrees, and the
        // disc covers the spot where they meet.
        const double a = -std::numbers::pi / 2 + i * 2 * std::numbers::pi / 5;
        t.line(8, 8, static_cast<int>(8 + 6 * std::cos(a)), static_cast<int>(8 + 6 * std::sin(a)),
               colour(Fire, 11));
      }
      t.disc(8.0, 8.0, 2.0, colour(Fire, 11));
      break;
    case 6:
      for (int x = 3; x < 13; x += 2) {
        // The tips lean outwards by half the distance from column 8, and integer division cuts
        // that towards zero. The arm at 3 leans two pixels to the left, the one at 11 one to the
        // right, and those at 7 and 9 stand upright. The body is drawn afterwards and covers their
        // feet.
        t.line(x, 9, x + (x - 8) / 2, 3, colour(Purple, 11));
        t.set(x + (x - 8) / 2, 3, colour(Pink, 14));
      }
      t.rect(4, 9, 11, 14, colour(Purple, 7));
      break;
    case 7:
      // The rings go from the bottom up in steps of three rows, swing between columns 6.5 and 8.5,
      // and grow from radius 1.2 to 1.95 on the way.
      for (int y = 15; y >= 0; y -= 3) {
        t.ring(7.5 + ((y / 3) % 2 ? 1.0 : -1.0), y, 1.2 + (15 - y) * 0.05, 1.0, colour(Blue, 13));
      }
      break;
    case 8:
      t.rect(0, 11, 15, 14, colour(Brown, 5));
      t.line(0, 11, 15, 11, colour(Brown, 8));
      crack(t, rng, 6, 11, 4, colour(Brown, 2));
      t.line(3, 12, 5, 12, colour(Moss, 7));
      break;
    case 9:
      for (int x : {3, 7, 11}) {
        for (int y = 0; y < 16; ++y) t.set(x + (y / 4) % 2, y, colour(Moss, 8));
        t.disc(x + 1.0, 3.0, 1.3, colour(Moss, 10));
      }
      break;
    case 10:
      t.disc(7.5, 10.0, 3.0, colour(Purple, 4));
      for (int i = 0; i < 10; ++i) {
        // Ten spines, 36 degrees apart, run from the centre to 5.5 pixels out. The body has radius
        // 3, so about half of each one sticks out.
        const double a = i * std::numbers::pi / 5;
        t.line(8, 10, static_cast<int>(8 + 5.5 * std::cos(a)), static_cast<int>(10 + 5.5 * std::sin(a)),
               colour(Purple, 3));
      }
      break;
    case 11:
      t.disc(7.5, 10.0, 4.5, colour(Slate, 8));
      t.rect(2, 6, 13, 9, colour(Night, 2));
      t.disc(7.5, 9.0, 1.6, kWhite);
      t.line(3, 6, 12, 6, colour(Slate, 11));
      break;
    default:
      t.disc(7.5, 5.0, 4.0, colour(Pink, 11));
      t.rect(3, 5, 12, 6, colour(Pink, 9));
      for (int x = 4; x < 12; x += 2) {
        for (int y = 7; y < 14; ++y) t.set(x + (y % 2), y, colour(Pink, 10));
      }
      break;
  }
}

// ---- Row 48: the sea floor ----------------------------------------------------------------------

void seaFloorRow(int column, Tile& t, Rng& rng) {
  switch (column) {
    case 0:
      seaWater(t, rng);
      for (int x = 0; x < 16; ++x) {
        // One full sine wave fits exactly into 16 pixels, so the ripple goes on smoothly into the
        // next tile. The surface lies at row 9 on the left, dips to 10 at column 4 and rises to 8
        // at column 12.
        const int top = 9 + static_cast<int>(std::lround(std::sin(x * std::numbers::pi / 8.0)));
        for (int y = top; y < 16; ++y) t.set(x, y, colour(Sand, y == top ? 12 : 9));
      }
      break;
    case 1: cobbles(t, rng, Teal, 5, 4, colour(Teal, 2)); break;
    case 2:
      caveRock(t, rng, 5);
      for (int i = 0; i < 6; ++i) {
        const int x = rng.range(1, 13);
        const int y = rng.range(1, 13);
        t.ring(x, y, 1.4, 1.0, colour(Sand, 12));
      }
      break;
    case 3:
      texture(t, rng, Sand, 9, 1);
      t.disc(5.0, 9.0, 1.8, colour(Gold, 12));
      t.disc(10.0, 11.0, 1.8, colour(Gold, 11));
      t.set(9, 5, colour(Pink, 13));
      break;
    case 4:
      masonry(t, rng, {.ramp = Teal, .face = 5, .mortar = colour(Teal, 2)});
      mossOver(t, rng, 3);
      break;
    case 5:
      texture(t, rng, Sand, 9, 1);
      for (int x : {3, 8, 12}) t.line(x, 0, x + 1, 7, colour(Green, 7));
      break;
    case 6:
      planks(t, rng, Brown, 5, 4, false);
      t.line(0, 3, 15, 14, colour(Brown, 2));
      mossOver(t, rng, 3);
      break;
    case 7:
      seaWater(t, rng);
      t.rect(7, 2, 8, 13, colour(Slate, 6));
      t.ring(7.5, 2.0, 1.8, 1.0, colour(Slate, 6));
      t.line(3, 7, 12, 7, colour(Slate, 6));
      for (int x = 2; x <= 13; ++x) {
        const int y = 13 - static_cast<int>(std::lround(3.0 * std::sin((x - 2) * std::numbers::pi / 11.0)));
        t.set(x, 16 - y + 10, colour(Slate, 7));
      }
      break;
    case 8:
      seaWater(t, rng);
      chest(t, false);
      // The tint covers the whole tile after the chest has been drawn, so chest and water are
      // darkened together. Placed before the chest, it would change the water alone.
      t.tint(0, 0, 15, 15, -2);
      break;
    case 9:
      stoneBlocks(t, rng, Teal, 6);
      coral(t, Pink, 2);
      break;
    case 10: cobbles(t, rng, Sand, 8, 25, colour(Sand, 4)); break;
    case 11:
      caveRock(t, rng, 3);
      arch(t, 3, 4, 12, 15, colour(Blue, 3));
      break;
    default:
      caveRock(t, rng, 4);
      t.rect(4, 5, 11, 10, colour(Slate, 7));
      t.rect(5, 6, 10, 9, kDark);
      t.set(6, 7, colour(Blue, 12));
      break;
  }
}

// ---- Row 49: volcanoes ----------------------------------------------------------------------------

void volcanicRow(int column, Tile& t, Rng& rng) {
  switch (column) {
    case 0:
      for (int x = 0; x < 16; ++x) {
        for (int y = 0; y < 16; ++y) {
          // Stone columns five pixels wide, each with a dark gap on the left and a light edge
          // beside it. The joints move by two rows from one column to the next: rows 0 and 8, then
          // 2 and 10, then 4 and 12, then 6 and 14.
          const int s = x % 5 == 0 ? 2 : (x % 5 == 1 ? 6 : 4);
          t.set(x, y, colour(Grey, (y + (x / 5) * 6) % 8 == 0 ? 1 : s));
        }
      }
      break;
    case 1:
      texture(t, rng, Purple, 2, 1);
      for (int i = 0; i < 3; ++i) {
        // Two lines start side by side at the bottom and meet at row 6, which gives a leaning
        // spike with a light and a dark side. With x at most 12 the tip stays within column 14.
        const int x = rng.range(2, 12);
        t.line(x, 15, x + 2, 6, colour(Purple, 8));
        t.line(x + 1, 15, x + 2, 6, colour(Purple, 5));
      }
      break;
    case 2:
      texture(t, rng, Grey, 9, 1);
      for (int i = 0; i < 10; ++i) t.set(rng.range(0, 15), rng.range(0, 15), colour(Grey, 5));
      break;
    case 3:
      texture(t, rng, Grey, 3, 1);
      for (int y = 2; y < 16; y += 5) {
        for (int x = 0; x < 16; ++x) {
          // The row number also goes into the sine as its phase, so the three wavy lines at rows
          // 2, 7 and 12 do not run parallel. After rounding, a line moves by at most one row up or
          // down.
          t.set(x, y + static_cast<int>(std::lround(std::sin(x * 0.8 + y))), colour(Grey, 6));
        }
      }
      break;
    case 4: texture(t, rng, Grey, 7, 1, 8); break;
    case 5:
      caveRock(t, rng, 3);
      for (int i = 0; i < 4; ++i) {
        const int x = rng.range(1, 13);
        const int y = rng.range(1, 13);
        t.rect(x, y, x + 1, y + 1, colour(Fire, 11));
      }
      break;
    case 6:
      caveRock(t, rng, 3);
      // Three strips, each narrower and brighter than the one before, so the channel seems to glow
      // from its middle. They have to be drawn from wide to narrow.
      t.rect(5, 0, 10, 15, colour(Grey, 2));
      t.rect(6, 0, 9, 15, colour(Fire, 10));
      t.rect(7, 0, 8, 15, colour(Fire, 13));
      break;
    case 7:
      texture(t, rng, Gold, 11, 1);
      speckle(t, rng, colour(Gold, 14), 8);
      break;
    case 8:
      cobbles(t, rng, Rust, 4, 9, colour(Fire, 10));
      break;
    case 9:
      earth(t, rng, 3);
      speckle(t, rng, colour(Grey, 1), 12);
      break;
    case 10:
      caveRock(t, rng, 3);
      t.rect(6, 12, 9, 15, colour(Grey, 1));
      t.disc(6.0, 8.0, 2.4, colour(Grey, 7));
      t.disc(9.0, 4.0, 2.8, colour(Grey, 8));
      break;
    case 11:
      planks(t, rng, Grey, 3, 4, true);
      speckle(t, rng, colour(Fire, 9), 5);
      break;
    default:
      t.fill(colour(Night, 0));
      for (int i = 0; i < 4; ++i) {
        // The four bubbles sit in a 2 by 2 layout, with i % 2 as the column and i / 2 as the row.
        // The random part moves a bubble up to two pixels to the right, so the layout looks less
        // regular.
        const double x = 2.5 + (i % 2) * 8 + rng.range(0, 2);
        const double y = 3.5 + (i / 2) * 8;
        t.disc(x, y, 3.0, colour(Grey, 4));
        t.set(static_cast<int>(x), static_cast<int>(y), colour(Fire, 10));
      }
      break;
  }
}

// ---- Row 50: winter -----------------------------------------------------------------------------

void pine(Tile& t, int part) {
  // Part 0 is the top of the tree, 1 the middle and 2 the trunk, which needs no branches and
  // returns early.
  emptySky(t);
  if (part == 2) {
    t.rect(6, 0, 9, 15, colour(Brown, 6));
    t.line(6, 0, 6, 15, colour(Brown, 9));
    return;
  }
  for (int y = 0; y < 16; ++y) {
    const int layer = (y % 6);
    // The branches come in layers of six rows that widen and then step back in. At the top, half
    // the width is 4 at row 5, drops to 3 at row 6 and reaches its limit of 7 at row 11. The
    // middle part does not depend on the height apart from the layer, so it does not taper.
    const int half = part == 0 ? std::min(7, y / 2 + layer / 2) : 4 + layer;
    for (int dx = -half; dx <= half; ++dx) {
      // Snow covers the full first row of a layer and the two outermost pixels at both ends of the
      // second, as if it hung over the edge. The green is lighter on the left half than on the
      // right.
      const bool snow = layer == 0 || (layer == 1 && std::abs(dx) > half - 2);
      t.set(8 + dx, y, snow ? colour(Grey, 15) : colour(Green, dx < 0 ? 6 : 4));
    }
  }
}

void winterRow(int column, Tile& t, Rng& rng) {
  switch (column) {
    case 0:
    case 1:
    case 2: pine(t, column); break;
    case 3:
      emptySky(t);
      t.disc(7.5, 11.0, 5.5, colour(Green, 5));
      t.disc(7.5, 8.0, 3.5, colour(Grey, 15));
      t.rect(2, 8, 13, 9, colour(Grey, 14));
      break;
    case 4:
      emptySky(t);
      t.rect(0, 0, 15, 2, colour(Teal, 12));
      for (int x = 0; x < 16; x += 2) {
        const int length = 3 + (x * 3) % 6;
        for (int y = 3; y < 3 + length; ++y) t.set(x, y, colour(Teal, 14 - (y - 3)));
      }
      break;
    case 5:
      emptySky(t);
      t.rect(4, 0, 11, 15, colour(Teal, 10));
      t.line(5, 0, 5, 15, colour(Teal, 14));
      t.line(11, 0, 11, 15, colour(Teal, 6));
      break;
    case 6:
      for (int x = 0; x < 16; ++x) {
        // A light streak falls where the sum is a multiple of 5, and it shifts sideways every four
        // rows, which breaks up the upright lines.
        for (int y = 0; y < 16; ++y) t.set(x, y, colour(Teal, (x * 3 + y / 4) % 5 == 0 ? 14 : 10 + x % 2));
      }
      break;
    case 7:
      emptySky(t);
      for (int x = 0; x < 16; ++x) {
        // Half a cosine wave makes a drift that climbs from row 11 at the left border over row 8
        // in the middle to row 5 at the right one. The upper pixel of each column is the
        // brightest.
        const int top = 8 + static_cast<int>(std::lround(3.0 * std::cos(x * std::numbers::pi / 16.0)));
        for (int y = top; y < 16; ++y) t.set(x, y, colour(Grey, y == top ? 15 : 13));
      }
      break;
    case 8:
      masonry(t, rng, {.ramp = Grey, .face = 13, .mortar = colour(Slate, 9)});
      break;
    case 9:
      emptySky(t);
      t.disc(7.5, 14.0, 7.0, colour(Grey, 14));
      t.disc(6.0, 11.0, 2.0, colour(Grey, 15));
      break;
    case 10:
      iceBlock(t, 8);
      t.line(0, 5, 15, 5, colour(Teal, 12));
      t.line(0, 11, 15, 11, colour(Teal, 12));
      break;
    case 11:
      sky(t, rng, Night, 2, 0, 0);
      for (int i = 0; i < 8; ++i) t.set(rng.range(0, 15), rng.range(0, 15), colour(Grey, 14));
      break;
    default:
      emptySky(t);
      for (int x = 1; x < 16; x += 5) {
        for (int y = 5; y < 16; ++y) {
          // The spikes widen downwards in steps of four rows: one pixel wide from row 5, three
          // from row 9 and five from row 13. Their centres are at columns 2, 7 and 12, because dx
          // is added to x + 1.
          const int half = (y - 5) / 4;
          for (int dx = -half; dx <= half; ++dx) t.set(x + dx + 1, y, colour(Teal, dx < 0 ? 13 : 9));
        }
      }
      break;
  }
}

// ---- Row 52: glass --------------------------------------------------------------------------------

void glassPane(Tile& t, Ramp tint, int shade) {
  // The pane is worked out from what is already in the tile, so the background has to be painted
  // first. The colour behind is replaced by the tint and just its brightness survives.
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const uint8_t c = t.at(x, y);
      // Glass lightens what is behind it towards its own colour.
      t.set(x, y, colour(tint, std::max(shade, shadeOf(c) + 3)));
    }
  }
  // The two streaks of light and the frame go on after the pane; drawn before it, they would be
  // read as background and tinted.
  t.line(2, 6, 6, 2, colour(tint, 15));
  t.line(2, 9, 9, 2, colour(tint, 14));
  t.box(0, 0, 15, 15, colour(tint, shade - 4));
}

void glassRow(int column, Tile& t, Rng& rng) {
  // The sky has to come first, since glassPane reads the tile it covers.
  emptySky(t);
  switch (column) {
    case 0: glassPane(t, Teal, 10); break;
    case 1:
      glassPane(t, Night, 5);
      // The frame replaces the tinted one that glassPane has just drawn; the wooden window further
      // down does the same.
      t.box(0, 0, 15, 15, colour(Slate, 8));
      break;
    case 2:
      glassPane(t, Teal, 10);
      // The three cracks all meet at (8, 7), the point of impact.
      t.line(3, 12, 8, 7, colour(Teal, 15));
      t.line(8, 7, 13, 9, colour(Teal, 15));
      t.line(8, 7, 9, 1, colour(Teal, 15));
      break;
    case 3: glassPane(t, Blue, 9); break;
    case 4: glassPane(t, Green, 9); break;
    case 5: glassPane(t, Rust, 9); break;
    case 6:
      liquid(t, rng, Blue, 8, 3, 1);
      t.disc(6.0, 9.0, 2.0, colour(Fire, 11));
      t.set(9, 9, colour(Fire, 11));
      t.set(9, 8, colour(Fire, 10));
      t.set(9, 10, colour(Fire, 10));
      t.set(5, 8, kDark);
      t.box(0, 0, 15, 15, colour(Slate, 9));
      break;
    case 7:
      glassPane(t, Night, 5);
      t.rect(0, 7, 15, 8, colour(Brown, 7));
      t.rect(7, 0, 8, 15, colour(Brown, 7));
      t.box(0, 0, 15, 15, colour(Brown, 5));
      break;
    case 8: {
      // A dome is cut out of a square pane: a copy of the sky is glazed in full, and just the
      // pixels within 7.5 of the middle of the bottom row are taken over. The pane's own frame
      // does not show, since within that circle it touches row 15 alone, and the base strip covers
      // that row.
      Tile g = t;
      glassPane(g, Teal, 10);
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          if (std::hypot(x - 7.5, y - 15.0) <= 7.5) t.set(x, y, g.at(x, y));
        }
      }
      t.ring(7.5, 15.0, 7.6, 1.0, colour(Teal, 6));
      t.rect(0, 15, 15, 15, colour(Slate, 7));
      break;
    }
    case 9:
      t.rect(5, 0, 10, 15, colour(Teal, 11));
      t.rect(6, 7, 9, 15, colour(Pink, 9));
      t.line(6, 0, 6, 15, colour(Teal, 15));
      t.line(10, 0, 10, 15, colour(Teal, 6));
      break;
    case 10:
      t.rect(2, 1, 13, 14, colour(Gold, 8));
      t.rect(3, 2, 12, 13, colour(Slate, 12));
      t.line(4, 7, 8, 3, colour(Grey, 15));
      t.line(6, 10, 11, 5, colour(Grey, 14));
      break;
    case 11:
      texture(t, rng, Grey, 12, 1, 8);
      t.box(0, 0, 15, 15, colour(Grey, 8));
      break;
    default:
      glassPane(t, Teal, 9);
      // The loop starts at -16 so that the diagonals that begin outside the tile on the left are
      // included. Starting at 0 would leave a corner without wire.
      for (int i = -16; i < 16; i += 5) {
        t.line(i, 0, i + 15, 15, colour(Slate, 6));
        t.line(i + 15, 0, i, 15, colour(Slate, 6));
      }
      break;
  }
}

// ---- Row 53: rune stones (the first copy-corner marker sits in this row) ----------------------------

void runeRow(int column, Tile& t, Rng& rng) {
  // There are twelve colours for thirteen columns, so the last column starts again with teal
  // through the remainder below.
  static constexpr Ramp kGlow[12] = {Teal, Purple, Gold, Green, Rust, Blue,
                                     Pink, Teal,   Purple, Gold, Green, Fire};
  stoneBlocks(t, rng, Slate, 5);
  t.bevel(1, 1, 14, 14, Slate, 4);
  const Ramp glow = kGlow[column % 12];
  // Each rune is a few strokes between points of a 3 x 3 grid, chosen from the tile number.
  const int px[3] = {4, 7, 11};
  const int py[3] = {3, 7, 12};
  // Even columns get three strokes and odd ones four.
  const int strokes = 3 + column % 2;
  for (int i = 0; i < strokes; ++i) {
    const int a = rng.range(0, 8);
    int b = rng.range(0, 8);
    // A stroke needs two different points, and a + 4 taken modulo 9 can never equal a. If both
    // draws give 5, the second becomes 0, and the stroke runs from (11, 7) to (4, 3): the
    // remainder by 3 picks the column of the grid, the quotient the row.
    if (b == a) b = (a + 4) % 9;
    t.line(px[a % 3], py[a / 3], px[b % 3], py[b / 3], colour(glow, 12));
  }
}

// ---- Row 54: magic (the second copy-corner marker sits in this row) -------------------------------

void magicRow(int column, Tile& t, Rng& rng) {
  switch (column) {
    case 0:
    case 1: {
      const Ramp r = column == 0 ? Purple : Teal;
      t.fill(colour(Night, 1));
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          const double dx = x - 7.5;
          const double dy = y - 7.5;
          const double d = std::hypot(dx, dy);
          if (d > 7.4) continue;
          // The angle grows with the distance from the centre, which bends the straight rays into
          // a spiral. The factor 3 in the sine below makes three arms, and as it is a whole number
          // there is no seam where atan2 jumps from one end of its range to the other. The shade
          // runs from 2 to 10.
          const double a = std::atan2(dy, dx) + d * 0.55;
          t.set(x, y, colour(r, static_cast<int>(6 + 4 * std::sin(a * 3))));
        }
      }
      t.ring(7.5, 7.5, 7.5, 1.0, colour(r, 13));
      break;
    }
    case 2:
      caveRock(t, rng, 2);
      t.ring(7.5, 7.5, 6.5, 1.0, colour(Purple, 11));
      t.ring(7.5, 7.5, 4.0, 1.0, colour(Purple, 9));
      for (int i = 0; i < 6; ++i) {
        const double a = i * std::numbers::pi / 3;
        // The six points lie at radius 5.3, between the two rings of 4 and 6.5, and 60 degrees
        // apart.
        t.set(static_cast<int>(7.5 + 5.3 * std::cos(a)), static_cast<int>(7.5 + 5.3 * std::sin(a)),
              colour(Purple, 14));
      }
      break;
    case 3:
      t.fill(colour(Night, 1));
      for (int i = 0; i < 5; ++i) {
        // The centre keeps two pixels away from the border, so all four rays of the star fit into
        // the tile. Stars are drawn one after another, and a later one may cover part of an
        // earlier one.
        const int x = rng.range(2, 13);
        const int y = rng.range(2, 13);
        t.set(x, y, kWhite);
        t.set(x - 1, y, colour(Gold, 11));
        t.set(x + 1, y, colour(Gold, 11));
        t.set(x, y - 1, colour(Gold, 11));
        t.set(x, y + 1, colour(Gold, 11));
      }
      break;
    case 4:
      backWall(t, rng);
      t.bevel(4, 11, 11, 15, Slate, 9);
      t.disc(7.5, 7.0, 3.5, colour(Pink, 10));
      t.set(6, 5, colour(Pink, 15));
      break;
    case 5:
      metalPlate(t, Slate, 6);
      t.disc(7.5, 7.5, 5.0, colour(Teal, 6));
      t.ring(7.5, 7.5, 5.0, 1.0, colour(Teal, 12));
      t.ring(7.5, 7.5, 2.5, 1.0, colour(Teal, 12));
      break;
    case 6:
      backWall(t, rng);
      t.rect(2, 5, 13, 13, colour(Purple, 7));
      t.rect(3, 6, 7, 12, colour(Sand, 14));
      t.rect(8, 6, 12, 12, colour(Sand, 13));
      for (int y = 7; y < 12; y += 2) {
        t.line(4, y, 6, y, colour(Sand, 8));
        t.line(9, y, 11, y, colour(Sand, 8));
      }
      break;
    case 8:
      backWall(t, rng);
      t.bevel(0, 12, 15, 13, Brown, 9);
      t.bevel(0, 5, 15, 6, Brown, 9);
      for (int i = 0; i < 4; ++i) {
        // The lower bottles have a fixed list of colours, while the upper ones take entries 4 to 7
        // of the shared colour table, moss to blue. A change to that table therefore alters this
        // shelf too. Both rows end just above their boards at rows 12 and 5.
        const Ramp r = i == 0 ? Rust : (i == 1 ? Blue : (i == 2 ? Green : Purple));
        t.rect(1 + i * 4, 9, 2 + i * 4, 11, colour(r, 10));
        t.set(1 + i * 4, 8, colour(Brown, 8));
        t.rect(1 + i * 4, 2, 2 + i * 4, 4, colour(kRowRamps[i + 4], 10));
      }
      break;
    case 9:
      backWall(t, rng);
      t.disc(7.5, 9.5, 6.0, colour(Grey, 3));
      t.rect(1, 4, 14, 6, colour(Night, 0));
      t.rect(2, 5, 13, 6, colour(Purple, 11));
      t.set(5, 4, colour(Purple, 14));
      t.set(10, 3, colour(Purple, 13));
      break;
    case 10:
      t.fill(colour(Night, 1));
      t.disc(7.5, 7.5, 6.0, colour(Blue, 9));
      t.disc(6.0, 6.0, 2.5, colour(Blue, 12));
      t.set(5, 5, kWhite);
      break;
    case 11:
      t.fill(colour(Purple, 2));
      for (int i = 0; i < 9; ++i) t.set(rng.range(0, 15), rng.range(0, 15), colour(Purple, 10 + i % 5));
      break;
    default:
      // The crescent is a light disc partly covered by a second one, moved up and to the right.
      // The second uses the same ramp and shade as the wall, so it seems to cut a piece out; if
      // the wall colour changes, the disc has to follow.
      stoneBlocks(t, rng, Slate, 5);
      t.disc(7.5, 7.5, 4.5, colour(Sand, 13));
      t.disc(9.5, 6.5, 4.0, colour(Slate, 5));
      break;
  }
}

// ---- Row 55: ore in stone ------------------------------------------------------------------------

void oreRow(int column, Tile& t, Rng& rng) {
  // The order of this table is the order of the ores on the sheet, one entry per column, and
  // column is used as the index without a check.
  static constexpr Ramp kOre[13] = {Rust, Fire, Gold, Grey, Pink, Green, Blue,
                                    Purple, Teal, Night, Sand, Moss, Slate};
  stoneBlocks(t, rng, Grey, 7);
  const Ramp ore = kOre[column];
  for (int i = 0; i < 4; ++i) {
    // The lump is three pixels wide and two high, so with a start of 12 at most it keeps clear of
    // the border. It is lit at the upper left and dark at the lower right, and lumps may overlap.
    const int x = rng.range(1, 12);
    const int y = rng.range(1, 12);
    t.rect(x, y, x + 2, y + 1, colour(ore, 9));
    t.set(x, y, colour(ore, 14));
    t.set(x + 2, y + 1, colour(ore, 5));
  }
}

// ---- Row 56: furniture ------------------------------------------------------------------------------

void bookshelf(Tile& t, Rng& rng) {
  // Two shelves, with books from left to right until column 15 is reached. A book takes three
  // random draws for width, colour and height, so a different width also changes what follows. The
  // side boards come last.
  t.fill(colour(Brown, 5));
  for (int shelf = 0; shelf < 2; ++shelf) {
    const int y0 = 1 + shelf * 8;
    int x = 1;
    while (x < 15) {
      const int w = rng.range(1, 2);
      const Ramp r = kRowRamps[rng.range(0, 12)];
      const int top = y0 + rng.range(0, 2);
      // A book two pixels wide that starts at column 14 would run into the right side board, so it
      // is cut to one. The books stand on the same row, y0 + 5, and differ in where their top is.
      t.rect(x, top, std::min(14, x + w - 1), y0 + 5, colour(r, 8));
      t.set(x, top, colour(r, 12));
      x += w + 1;
    }
    t.rect(0, y0 + 6, 15, y0 + 6, colour(Brown, 9));
  }
  t.line(0, 0, 0, 15, colour(Brown, 8));
  t.line(15, 0, 15, 15, colour(Brown, 3));
}

void furnitureRow(int column, Tile& t, Rng& rng) {
  backWall(t, rng);
  switch (column) {
    case 0:
    // Both columns use the same code, and what tells them apart is what the rng delivers.
    case 1: bookshelf(t, rng); break;
    case 2:
      t.bevel(0, 6, 15, 8, Brown, 9);
      t.rect(1, 9, 2, 15, colour(Brown, 6));
      t.rect(13, 9, 14, 15, colour(Brown, 6));
      break;
    case 3:
      t.rect(4, 2, 5, 15, colour(Brown, 7));
      t.bevel(4, 8, 12, 9, Brown, 9);
      t.rect(11, 10, 12, 15, colour(Brown, 6));
      t.rect(4, 2, 6, 7, colour(Brown, 8));
      break;
    case 4:
    case 5: {
      // Both halves share the mattress and the frame across the full width, so that they join in
      // the middle. Column 4 is the left half with the headboard and the pillow, column 5 the
      // right half with the foot.
      t.rect(0, 9, 15, 13, colour(Rust, 8));
      t.rect(0, 9, 15, 9, colour(Rust, 11));
      t.rect(0, 14, 15, 15, colour(Brown, 6));
      if (column == 4) {
        t.rect(0, 3, 2, 15, colour(Brown, 7));
        t.bevel(3, 6, 9, 9, Grey, 13);
      } else {
        t.rect(13, 6, 15, 15, colour(Brown, 7));
      }
      break;
    }
    case 6:
      t.bevel(2, 1, 13, 15, Brown, 8);
      t.line(7, 2, 7, 14, colour(Brown, 4));
      t.set(6, 8, colour(Gold, 12));
      t.set(9, 8, colour(Gold, 12));
      break;
    case 7:
      t.rect(5, 1, 10, 15, colour(Brown, 7));
      t.disc(7.5, 4.5, 2.5, colour(Sand, 14));
      t.line(7, 4, 7, 3, kDark);
      t.line(8, 4, 9, 4, kDark);
      t.line(7, 8, 7, 13, colour(Gold, 10));
      t.disc(7.5, 13.0, 1.2, colour(Gold, 12));
      break;
    case 8:
      t.rect(2, 3, 13, 12, colour(Gold, 9));
      t.rect(3, 4, 12, 11, colour(Blue, 7));
      t.disc(6.0, 9.0, 3.0, colour(Green, 7));
      t.disc(10.0, 6.0, 1.2, colour(Gold, 13));
      break;
    case 9:
      t.disc(7.5, 7.5, 5.5, colour(Gold, 9));
      t.disc(7.5, 7.5, 4.5, colour(Teal, 11));
      t.line(5, 5, 7, 3, colour(Teal, 15));
      break;
    case 10:
      t.bevel(1, 3, 14, 15, Brown, 8);
      // The two lines divide the front into three drawers, and the knobs at rows 4, 8 and 12 sit
      // within them.
      for (int y : {6, 10}) t.line(2, y, 13, y, colour(Brown, 4));
      for (int y : {4, 8, 12}) t.set(7, y, colour(Gold, 12));
      break;
    case 11:
      t.rect(0, 12, 15, 15, colour(Rust, 7));
      t.line(0, 13, 15, 13, colour(Gold, 10));
      break;
    default:
      t.rect(4, 6, 11, 8, colour(Brown, 8));
      t.rect(5, 9, 5, 15, colour(Brown, 6));
      t.rect(10, 9, 10, 15, colour(Brown, 6));
      t.line(4, 6, 11, 6, colour(Brown, 11));
      break;
  }
}

// ---- Row 57: curtains and carpets ------------------------------------------------------------------

void curtain(Tile& t, Ramp ramp, int part) {
  // The folds repeat every 4 pixels, which divides 16, so curtain tiles join side by side. Part 0
  // adds the rail at the top and part 2 the fringe at the bottom, while part 1 is the plain cloth
  // between them and can be repeated.
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) t.set(x, y, colour(ramp, (x % 4 == 0) ? 5 : (x % 4 == 2 ? 10 : 8)));
  }
  if (part == 0) {
    t.rect(0, 0, 15, 2, colour(Gold, 10));
    t.line(0, 3, 15, 3, colour(Gold, 6));
  } else if (part == 2) {
    for (int x = 0; x < 16; x += 2) t.set(x, 15, colour(Gold, 12));
  }
}

void drapeRow(int column, Tile& t, Rng& rng) {
  // The first six columns are two curtains of three parts each, red and then blue, and return
  // early. The other seven are carpets, so column - 6 gives an index from 0 to 6.
  if (column < 6) {
    curtain(t, column < 3 ? Rust : Blue, column % 3);
    return;
  }
  static constexpr Ramp kCarpets[7] = {Rust, Green, Purple, Blue, Gold, Teal, Pink};
  const Ramp r = kCarpets[column - 6];
  t.fill(colour(r, 6));
  t.box(0, 0, 15, 15, colour(Gold, 9));
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const int d = std::abs(x - 8) + std::abs(y - 8);
      // Two diamonds around the point (8, 8). Even columns use distances 4 and 6, with a gap
      // between the lines, while odd ones use 4 and 5, which merge into one thick line.
      if (d == 4 || d == 6 - column % 2) t.set(x, y, colour(r, 11));
    }
  }
  (void)rng;
}

// ---- Row 58: wallpaper --------------------------------------------------------------------------

void wallpaperRow(int column, Tile& t, Rng& rng) {
  const Ramp r = kRowRamps[column];
  t.fill(colour(r, 5));
  // The colour changes with each column and the pattern repeats every four: stripes, diamonds,
  // dots and rings. Stripes come up four times, at 0, 4, 8 and 12, and the others three times.
  switch (column % 4) {
    case 0:
      for (int x = 0; x < 16; x += 4) t.line(x, 0, x, 15, colour(r, 7));
      break;
    case 1:
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          if ((std::abs(x % 8 - 4) + std::abs(y % 8 - 4)) == 3) t.set(x, y, colour(r, 8));
        }
      }
      break;
    case 2:
      for (int y = 2; y < 16; y += 4) {
        // Every second row of dots starts two pixels further right: row 2 at column 2, row 6 at
        // column 4. The division by 4 turns the row into its number.
        for (int x = 2 + (y / 4) % 2 * 2; x < 16; x += 4) t.set(x, y, colour(r, 9));
      }
      break;
    default:
      for (int y = 0; y < 16; y += 8) {
        for (int x = 0; x < 16; x += 8) {
          t.ring(x + 4.0, y + 4.0, 2.8, 1.0, colour(r, 8));
          t.set(x + 4, y + 4, colour(r, 9));
        }
      }
      break;
  }
  (void)rng;
}

// ---- Row 59: boulders -------------------------------------------------------------------------

void boulderRow(int column, Tile& t, Rng& rng) {
  emptySky(t);
  Tile rock;
  // The stone surface lies on a tile of its own and serves as a store of shades. The shapes below
  // read from it and put light and shadow on top, so boulders in one tile share a single grain.
  texture(rock, rng, Grey, 8, 2);
  // Paints a round stone with the given centre and radius, both in pixels. The centre may lie
  // outside the tile or on its corner, and the part that falls inside is drawn with the right
  // light.
  const auto shapeFrom = [&](double cx, double cy, double r) {
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
        if (d > r) continue;
        int s = shadeOf(rock.at(x, y));
        // Lit from the top left: a soft round highlight, shade towards the far rim.
        const double fromLight = std::hypot(x + 0.5 - (cx - r * 0.4), y + 0.5 - (cy - r * 0.4));
        // For radius 5 around (8, 11) the light sits at (6, 9): within 2.25 of it the stone is two
        // shades lighter, and beyond 5.5 one darker. The rim test below is separate and adds to
        // this, so the far edge can lose four shades in all.
        if (fromLight < r * 0.45) s += 2;
        else if (fromLight > r * 1.1) s -= 1;
        if (d > r - 1.2) s -= 3;
        t.set(x, y, colour(Grey, s));
      }
    }
  };
  switch (column) {
    // The first four columns are the quarters of one boulder with radius 15, centred on the corner
    // where the four tiles meet. Light and rim are reckoned from that centre, so they run on
    // across the joints; the highlight lies mainly in the upper left quarter.
    case 0: shapeFrom(16.0, 16.0, 15.0); break;
    case 1: shapeFrom(0.0, 16.0, 15.0); break;
    case 2: shapeFrom(16.0, 0.0, 15.0); break;
    case 3: shapeFrom(0.0, 0.0, 15.0); break;
    case 4: shapeFrom(8.0, 11.0, 5.0); break;
    case 5:
      // The upper stone is drawn last, so it rests in front of the two lower ones.
      shapeFrom(4.0, 13.0, 3.5);
      shapeFrom(11.0, 12.5, 4.0);
      shapeFrom(7.5, 8.0, 3.5);
      break;
    case 6:
      for (int y = 1; y < 16; ++y) {
        const int half = y / 3;
        for (int dx = -half; dx <= half; ++dx) t.set(8 + dx, y, colour(Grey, dx < 0 ? 10 : 6));
      }
      break;
    case 7:
      for (int y = 0; y < 16; ++y) {
        for (int dx = -5; dx <= 5; ++dx) t.set(8 + dx, y, colour(Grey, dx < 0 ? 10 : 6));
      }
      break;
    case 8:
    case 9: {
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          // The opposite of a boulder: rock is set outside a circle of radius 10 around the lower
          // right corner, and the sky inside it becomes the opening. Column 9 mirrors the tile for
          // the other side.
          const double d = std::hypot(x + 0.5 - 16.0, y + 0.5 - 16.0);
          if (d > 10.0) t.set(x, y, rock.at(x, y));
        }
      }
      if (column == 9) t.flipHorizontal();
      break;
    }
    case 10:
      for (int i = 0; i < 6; ++i) {
        const int x = rng.range(1, 13);
        const int y = rng.range(11, 14);
        t.rect(x, y, x + 1, y + 1, colour(Grey, 9));
        t.set(x, y, colour(Grey, 12));
      }
      break;
    case 11:
      shapeFrom(8.0, 10.0, 6.5);
      mossOver(t, rng, 5);
      break;
    default:
      shapeFrom(8.0, 10.0, 6.5);
      crack(t, rng, 7, 4, 10, colour(Grey, 2));
      break;
  }
}

// ---- Row 60: the graveyard ------------------------------------------------------------------------

void graveyardRow(int column, Tile& t, Rng& rng) {
  emptySky(t);
  // The soil covers rows 14 and 15 and is called at the end of a case, so that it hides the foot
  // of the stone and makes it look sunk in.
  const auto ground = [&] { t.rect(0, 14, 15, 15, colour(Soil, 4)); };
  switch (column) {
    case 0:
      arch(t, 3, 3, 12, 14, colour(Grey, 8));
      t.line(3, 3, 3, 14, colour(Grey, 11));
      t.line(6, 7, 9, 7, colour(Grey, 4));
      t.line(6, 9, 9, 9, colour(Grey, 4));
      ground();
      break;
    case 1:
      t.rect(7, 2, 8, 14, colour(Grey, 10));
      t.rect(4, 5, 11, 6, colour(Grey, 10));
      t.line(7, 2, 7, 14, colour(Grey, 13));
      ground();
      break;
    case 2:
      t.rect(3, 7, 12, 14, colour(Grey, 7));
      // The broken upper edge repeats the rows 5, 7 and 6 from column 3 on, by a fixed rule.
      for (int x = 3; x <= 12; ++x) t.rect(x, 5 + (x * 5) % 3, x, 7, colour(Grey, 7));
      ground();
      break;
    case 3:
      for (int x = 1; x < 16; x += 3) {
        t.rect(x, 3, x, 15, colour(Slate, 4));
        t.set(x, 2, colour(Slate, 8));
      }
      t.rect(0, 5, 15, 5, colour(Slate, 5));
      t.rect(0, 12, 15, 12, colour(Slate, 5));
      break;
    case 4:
      t.rect(6, 1, 9, 15, colour(Slate, 5));
      t.disc(7.5, 1.5, 1.8, colour(Slate, 8));
      // The rails lie on the same rows, 5 and 12, as in the fence of column 3, so the post can
      // stand between fence tiles.
      t.rect(0, 5, 15, 5, colour(Slate, 5));
      t.rect(0, 12, 15, 12, colour(Slate, 5));
      break;
    case 5:
      t.rect(7, 5, 8, 15, colour(Soil, 5));
      t.line(7, 8, 2, 3, colour(Soil, 5));
      t.line(8, 6, 13, 2, colour(Soil, 5));
      t.line(4, 5, 3, 1, colour(Soil, 5));
      t.line(11, 4, 12, 6, colour(Soil, 5));
      break;
    case 6:
      t.line(0, 8, 15, 6, colour(Soil, 5));
      t.line(5, 7, 8, 3, colour(Soil, 5));
      t.line(10, 7, 13, 11, colour(Soil, 5));
      break;
    case 7:
      for (int y = 1; y < 15; ++y) {
        // The outline widens quickly to the shoulders and then narrows slowly: half the width is 3
        // at row 1, 5 at rows 4 to 8, and back to 3 at rows 13 and 14.
        const int half = y < 5 ? 3 + y / 2 : 5 - (y - 5) / 4;
        t.line(8 - half, y, 7 + half, y, colour(Brown, 6));
      }
      t.line(7, 4, 7, 10, colour(Gold, 10));
      t.line(5, 6, 10, 6, colour(Gold, 10));
      break;
    case 8:  // a fresh grave mound
      for (int y = 7; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          // Half a sine wave lifts the surface from row 10 at both sides to row 7 in the middle.
          // That is why the loop over the rows can begin at 7.
          const int top = 10 - static_cast<int>(std::lround(3.0 * std::sin((x + 0.5) * std::numbers::pi / 16.0)));
          if (y >= top) t.set(x, y, colour(Soil, y == top ? 8 : 5));
        }
      }
      break;
    case 9:
      stoneBlocks(t, rng, Grey, 6);
      t.rect(4, 4, 11, 6, colour(Grey, 3));
      t.rect(5, 4, 10, 5, colour(Gold, 8));
      break;
    case 10:
      t.rect(1, 0, 2, 15, colour(Slate, 5));
      t.rect(13, 0, 14, 15, colour(Slate, 5));
      for (int x = 4; x < 12; x += 2) t.rect(x, 3, x, 15, colour(Slate, 6));
      t.ring(7.5, 4.0, 3.5, 1.0, colour(Slate, 7));
      break;
    case 11:
      t.rect(7, 6, 8, 15, colour(Slate, 5));
      t.rect(5, 2, 10, 6, colour(Slate, 6));
      t.rect(6, 3, 9, 5, colour(Teal, 11));
      break;
    default:
      skull(t, 5, 8);
      t.rect(7, 4, 8, 7, colour(Sand, 14));
      flame(t, Teal, 7.5, 3, 3, 1.3);
      break;
  }
}

// ---- Row 61: circuits and force fields ----------------------------------------------------------

void circuitRow(int column, Tile& t, Rng& rng) {
  // Columns 0 to 6 are the same circuit board in seven colours and return before the switch, which
  // handles the rest.
  if (column < 7) {
    static constexpr Ramp kBoards[7] = {Green, Blue, Rust, Purple, Teal, Night, Moss};
    const Ramp r = kBoards[column];
    t.fill(colour(r, 3));
    for (int i = 0; i < 5; ++i) {
      int x = rng.range(0, 15);
      int y = rng.range(0, 15);
      for (int step = 0; step < 10; ++step) {
        t.wrapAt(x, y, colour(Gold, 10));
        // In ten steps a trace goes eight pixels to the right and two down. It can start anywhere
        // and often runs over the border, so wrapAt is used: a start at (12, 15) ends at (20, 17),
        // which is (4, 1). The chip is painted after the loop and covers the traces in the middle.
        if (step % 4 == 3) ++y; else ++x;
      }
      t.wrapAt(x, y, colour(Gold, 14));
    }
    t.rect(5, 5, 9, 9, colour(Grey, 2));
    t.set(5, 5, colour(Grey, 8));
    return;
  }
  switch (column) {
    case 7:
    case 8: {
      const Ramp r = column == 7 ? Rust : Green;
      t.fill(colour(Grey, 2));
      for (int x = 1; x < 16; x += 3) t.rect(x, 6, x + 1, 9, colour(r, 12));
      break;
    }
    case 9:
      t.fill(colour(Slate, 2));
      for (int y = 2; y < 16; y += 4) t.rect(0, y, 15, y + 1, colour(y % 8 == 2 ? Rust : Slate, 7));
      break;
    case 10:
    case 11: {
      const Ramp r = column == 10 ? Teal : Pink;
      t.fill(colour(Night, 1));
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          // Two of every six pixels in a row are lit, and the pattern moves two pixels to the left
          // with each row down, which gives slanted bands. The second remainder varies the shade
          // between 9 and 11.
          if ((x + y * 2) % 6 < 2) t.set(x, y, colour(r, 9 + (x + y) % 3));
        }
      }
      break;
    }
    default:
      metalPlate(t, Slate, 6);
      t.rect(3, 3, 12, 12, colour(Grey, 2));
      t.rect(4, 11, 11, 11, colour(Green, 12));
      t.rect(4, 9, 8, 9, colour(Green, 9));
      break;
  }
}

// ---- Row 62: rigging ---------------------------------------------------------------------------------

void riggingRow(int column, Tile& t, Rng& rng) {
  emptySky(t);
  switch (column) {
    case 0:
      // The planks are three pixels wide with a gap of one, and the spacing of 4 carries on into
      // the next tile. The ropes are drawn over them across the full width.
      for (int x = 0; x < 16; x += 4) t.bevel(x, 9, x + 2, 12, Brown, 8);
      t.line(0, 9, 15, 9, colour(Sand, 8));
      t.line(0, 12, 15, 12, colour(Sand, 7));
      break;
    case 1:
    case 2:
      t.rect(6, 2, 9, 15, colour(Brown, 8));
      t.line(6, 2, 6, 15, colour(Brown, 11));
      t.rect(5, 1, 10, 1, colour(Brown, 10));
      // The rope leaves the post at column 10 and drops one row for every two columns, from row 4
      // to row 6. Column 2 mirrors the finished tile and gives the post at the other end.
      for (int x = 10; x < 16; ++x) t.set(x, 4 + (x - 10) / 2, colour(Sand, 9));
      if (column == 2) t.flipHorizontal();
      break;
    case 3:
      for (int x = 0; x < 16; ++x) {
        // The cable hangs in half a sine wave: row 3 at both borders, so that neighbouring tiles
        // connect, and row 5 in the middle. At columns 4 and 11 it takes up rows 4 and 5, and the
        // two hangers start right below it.
        const int y = 3 + static_cast<int>(std::lround(2.0 * std::sin(x * std::numbers::pi / 15.0)));
        t.set(x, y, colour(Grey, 10));
        t.set(x, y + 1, colour(Grey, 6));
      }
      t.line(4, 6, 4, 15, colour(Grey, 8));
      t.line(11, 6, 11, 15, colour(Grey, 8));
      break;
    case 4:
      t.line(7, 0, 7, 3, colour(Grey, 9));
      t.disc(7.5, 7.0, 3.8, colour(Brown, 7));
      t.disc(7.5, 7.0, 1.2, colour(Slate, 9));
      t.line(3, 7, 3, 15, colour(Sand, 9));
      t.line(12, 7, 12, 15, colour(Sand, 9));
      break;
    case 5:
      rope(t, 7, Sand);
      for (int y = 9; y < 16; ++y) t.set(7, y, 0);
      skyRows(t, 9, 15);
      t.rect(7, 8, 8, 11, colour(Grey, 11));
      t.line(5, 12, 7, 12, colour(Grey, 11));
      t.set(5, 11, colour(Grey, 11));
      break;
    case 6:
      rope(t, 7, Sand);
      // The rope call has no length to set, so the rows from 8 down are returned to sky and the
      // load is drawn there. This must happen before the load, or it would be wiped out as well.
      skyRows(t, 8, 15);
      t.line(4, 6, 11, 6, colour(Grey, 9));
      t.rect(4, 8, 11, 14, colour(Slate, 8));
      t.line(4, 8, 11, 8, colour(Slate, 11));
      t.rect(5, 9, 10, 9, colour(Blue, 9));
      break;
    case 7:
      t.rect(0, 4, 15, 7, colour(Gold, 10));
      t.line(0, 4, 15, 4, colour(Gold, 13));
      // Four slanted strokes, one every 4 columns, make the straight bar look twisted. The pattern
      // repeats evenly from tile to tile.
      for (int x = 0; x < 16; x += 4) t.line(x, 4, x + 3, 7, colour(Gold, 6));
      break;
    case 8:
      t.disc(7.5, 7.5, 5.0, colour(Brown, 7));
      t.disc(7.5, 7.5, 2.0, colour(Slate, 8));
      t.line(2, 7, 13, 7, colour(Brown, 4));
      t.rect(3, 13, 12, 15, colour(Slate, 6));
      break;
    case 9:
      t.ring(7.5, 9.0, 5.5, 1.0, colour(Sand, 9));
      t.ring(7.5, 9.0, 3.8, 1.0, colour(Sand, 8));
      t.ring(7.5, 9.0, 2.1, 1.0, colour(Sand, 9));
      break;
    case 10:
      for (int i = 0; i < 16; i += 3) {
        t.line(i, 0, i, 15, colour(Sand, 8));
        t.line(0, i, 15, i, colour(Sand, 8));
      }
      break;
    case 11:
      t.line(0, 2, 15, 7, colour(Grey, 11));
      t.rect(7, 5, 8, 9, colour(Slate, 6));
      t.rect(5, 10, 10, 10, colour(Slate, 9));
      break;
    default:
      t.line(3, 0, 3, 12, colour(Sand, 9));
      t.line(12, 0, 12, 12, colour(Sand, 9));
      t.bevel(2, 12, 13, 13, Brown, 9);
      (void)rng;
      break;
  }
}

// ---- Row 63: treasure ------------------------------------------------------------------------------

void treasureRow(int column, Tile& t, Rng& rng) {
  backWall(t, rng);
  switch (column) {
    case 0:
      for (int y = 6; y < 16; ++y) {
        // The heap grows by one pixel on both sides per row: columns 7 and 8 at row 6, the full
        // width at row 13. Odd rows are a shade lighter, which suggests layers of coins.
        const int half = (y - 6) + 1;
        t.line(8 - half, y, 7 + half, y, colour(Gold, 10 + (y % 2)));
      }
      speckle(t, rng, colour(Gold, 15), 5, 3, 8, 12, 15);
      break;
    case 1:
      // Five coins, two rows high, with a light line on top of each.
      for (int y = 14; y > 4; y -= 2) {
        t.rect(4, y, 11, y + 1, colour(Gold, 10));
        t.line(4, y, 11, y, colour(Gold, 13));
      }
      break;
    case 2:
      t.rect(5, 2, 10, 7, colour(Gold, 11));
      t.disc(7.5, 4.0, 3.0, colour(Gold, 11));
      t.rect(7, 8, 8, 11, colour(Gold, 9));
      t.rect(4, 12, 11, 14, colour(Brown, 7));
      t.ring(2.5, 4.5, 1.8, 1.0, colour(Gold, 10));
      t.ring(12.5, 4.5, 1.8, 1.0, colour(Gold, 10));
      break;
    case 3:
      for (int i = 0; i < 6; ++i) {
        const int x = rng.range(2, 12);
        const int y = rng.range(8, 13);
        // The range 4 to 10 takes just the coloured part of the shared table, from moss to pink,
        // and leaves out the earthy and grey ramps at its ends.
        const Ramp r = kRowRamps[rng.range(4, 10)];
        t.rect(x, y, x + 1, y + 1, colour(r, 11));
        t.set(x, y, colour(r, 15));
      }
      break;
    case 4:
      t.rect(2, 11, 13, 14, colour(Rust, 7));
      t.paint({"K.K.K", "KKKKK", "KrKbK", "KKKKK"}, {{'K', colour(Gold, 12)}, {'r', colour(Rust, 11)}, {'b', colour(Blue, 11)}}, 5, 6);
      break;
    case 5:
      t.rect(4, 3, 11, 7, colour(Gold, 11));
      t.rect(5, 8, 10, 8, colour(Gold, 9));
      t.rect(7, 9, 8, 12, colour(Gold, 10));
      t.rect(5, 13, 10, 14, colour(Gold, 9));
      t.set(6, 5, colour(Rust, 11));
      break;
    case 6:
      chest(t, true);
      break;
    case 7:
      for (int i = 0; i < 3; ++i) {
        // Three bars stacked as a pyramid: columns 2 to 13 at the bottom, 4 to 11 in the middle
        // and 6 to 9 on top. Each one ends on the row right above the next.
        const int y = 13 - i * 3;
        t.rect(2 + i * 2, y, 13 - i * 2, y + 2, colour(Gold, 10));
        t.line(2 + i * 2, y, 13 - i * 2, y, colour(Gold, 14));
      }
      break;
    case 8:
      t.ring(7.5, 8.0, 4.5, 1.0, colour(Gold, 12));
      t.disc(7.5, 3.5, 1.6, colour(Pink, 12));
      break;
    case 9:
      t.disc(7.5, 5.0, 3.0, colour(Green, 10));
      t.rect(5, 8, 10, 13, colour(Green, 9));
      t.rect(4, 14, 11, 15, colour(Gold, 9));
      t.set(6, 4, colour(Rust, 12));
      t.set(9, 4, colour(Rust, 12));
      break;
    case 10:
      t.rect(3, 4, 12, 12, colour(Sand, 13));
      t.rect(2, 3, 13, 4, colour(Sand, 10));
      t.rect(2, 12, 13, 13, colour(Sand, 10));
      for (int y = 6; y < 11; y += 2) t.line(4, y, 11, y, colour(Brown, 7));
      break;
    case 11:
      t.rect(2, 3, 13, 12, colour(Sand, 12));
      t.line(4, 10, 7, 6, colour(Rust, 8));
      t.line(7, 6, 10, 8, colour(Rust, 8));
      t.paint({"K.K", ".K.", "K.K"}, {{'K', colour(Rust, 10)}}, 10, 7);
      break;
    default:
      chest(t, false);
      // The whole tile is made a shade lighter to set this chest apart from the plain one. The
      // gold straps come after it, so they keep exactly shade 13, and they run over the lid as
      // well, from row 3 down.
      t.tint(0, 0, 15, 15, 1);
      for (int x : {1, 14}) t.line(x, 3, x, 14, colour(Gold, 13));
      break;
  }
}

// ---- Row 64: plain blocks; row 65: flat colours --------------------------------------------------

void plainBlock(int column, Tile& t) {
  const Ramp r = kRowRamps[column];
  t.bevel(0, 0, 15, 15, r, 8, 2);
}

// Column 8 is the Night ramp, which is filled with shade 3 where the other twelve use 6.
void flatColour(int column, Tile& t) { t.fill(colour(kRowRamps[column], column == 8 ? 3 : 6)); }

}  // namespace

// Expects a row from 33 to 65 and a column from 0 to 12. Neither is checked: several painters use
// the column as a direct index into tables of thirteen entries, and an unknown row is drawn as a
// flat colour through the default, which is meant for row 65. Rows 45 and 46 share one painter,
// and row 51 needs none, being one metal plate in thirteen colours.
void drawLaterRows(int row, int column, Tile& t, Rng& rng) {
  switch (row) {
    case 33: doorsRow(column, t, rng); break;
    case 34: containerRow(column, t, rng); break;
    case 35: signRow(column, t, rng); break;
    case 36: cloudRow(column, t, rng); break;
    case 37: dungeonStoneRow(column, t, rng); break;
    case 38: jungleRow(column, t, rng); break;
    case 39: techRow(column, t, rng); break;
    case 40: edgedBrickRow(column, t, rng); break;
    case 41: darkStoneRow(column, t, rng); break;
    case 42: floorRow(column, t, rng); break;
    case 43: marbleRow(column, t, rng); break;
    case 44: roofRow(column, t, rng); break;
    case 45: slopeRow(column, t, rng, true); break;
    case 46: slopeRow(column, t, rng, false); break;
    case 47: seaLifeRow(column, t, rng); break;
    case 48: seaFloorRow(column, t, rng); break;
    case 49: volcanicRow(column, t, rng); break;
    case 50: winterRow(column, t, rng); break;
    case 51: metalPlate(t, kRowRamps[column], 8); break;
    case 52: glassRow(column, t, rng); break;
    case 53: runeRow(column, t, rng); break;
    case 54: magicRow(column, t, rng); break;
    case 55: oreRow(column, t, rng); break;
    case 56: furnitureRow(column, t, rng); break;
    case 57: drapeRow(column, t, rng); break;
    case 58: wallpaperRow(column, t, rng); break;
    case 59: boulderRow(column, t, rng); break;
    case 60: graveyardRow(column, t, rng); break;
    case 61: circuitRow(column, t, rng); break;
    case 62: riggingRow(column, t, rng); break;
    case 63: treasureRow(column, t, rng); break;
    case 64: plainBlock(column, t); break;
    default: flatColour(column, t); break;
  }
}

}  // namespace brimstack::art
