// Our own drawings of the tiles the editor names: a riveted slate frame, the border block, and
// small sprites on colour 0 so that the cell's own tile shows around them.
#include "tools/symbol_art.h"

#include <cmath>
#include <numbers>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace brimstack::art {

namespace {

const uint8_t kOutline = colour(Grey, 1);

// ---- The frame ------------------------------------------------------------------------------

// The frame's cross-section from its outer edge (0) to the edge facing the panel (15). Top and
// left pieces are lit on the outside and shaded inside; bottom and right pieces the other way
// round. Both profiles share their first and last pixels, so mitred corners meet the edges.
uint8_t frameProfile(int depth, bool litOutside) {
  // Depths 4 to 10 fall to the default and form the flat middle band. The two lightings differ at
  // depths 1, 2, 12 and 13 and nowhere else.
  switch (depth) {
    case 0: return colour(Slate, 2);
    case 1: return colour(Slate, litOutside ? 13 : 5);
    case 2: return colour(Slate, litOutside ? 11 : 6);
    case 3: return colour(Slate, 9);
    case 11: return colour(Slate, 7);
    case 12: return colour(Slate, litOutside ? 5 : 11);
    case 13: return colour(Slate, litOutside ? 4 : 12);
    case 14: return colour(Slate, 1);
    case 15: return colour(Grey, 1);
    default: return colour(Slate, 8);
  }
}

// (x, y) is the top left of a 2 x 2 stud, brightest there and darkest at the opposite corner, as
// if lit from the upper left.
void rivet(Tile& t, int x, int y) {
  t.set(x, y, colour(Gold, 14));
  t.set(x + 1, y, colour(Gold, 10));
  t.set(x, y + 1, colour(Gold, 9));
  t.set(x + 1, y + 1, colour(Gold, 5));
}

// An edge piece along the top; the other edges are flips and transposes of it.
Tile frameEdge(bool litOutside) {
  Tile t;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) t.set(x, y, frameProfile(y, litOutside));
  }
  // The rivet covers rows 6 and 7, inside the flat band of the profile, so it hides none of the
  // lit or shaded lines.
  rivet(t, 7, 6);
  return t;
}

// A corner piece. Each pixel takes the profile of the nearer of its two outer edges, so the
// corner's last column continues the horizontal edge beside it and its last row the vertical one;
// on the mitre the shaded edge wins.
Tile frameCorner(bool top, bool left) {
  Tile t;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // Both distances count inwards from the outer edges. In the top left corner, pixel (10, 3)
      // is 3 from the top and 10 from the left, so it takes depth 3 of the top profile. The top
      // and left flags must match the lighting drawFrame passes to frameEdge, or the joints would
      // show.
      const int fromHorizontalEdge = top ? y : 15 - y;
      const int fromVerticalEdge = left ? x : 15 - x;
      uint8_t c = 0;
      if (fromHorizontalEdge < fromVerticalEdge) {
        c = frameProfile(fromHorizontalEdge, top);
      } else if (fromVerticalEdge < fromHorizontalEdge) {
        c = frameProfile(fromVerticalEdge, left);
      } else {
        // In the top right corner, pixel (14, 1) has both distances equal to 1. The top is lit but
        // the right side is not, so it gets Slate 5 rather than Slate 13.
        c = frameProfile(fromVerticalEdge, top && left);
      }
      t.set(x, y, c);
    }
  }
  t.disc(7.5, 7.5, 3.2, colour(Gold, 8));
  t.disc(7.0, 7.0, 2.0, colour(Gold, 12));
  t.set(6, 6, colour(Gold, 15));
  return t;
}

// The left and right pieces transpose the top edge so that depth runs along x instead of y. For
// the right piece the flip must follow the transpose, since that is what moves depth 0 from column
// 0 to column 15.
void drawFrame(int n, Tile& t) {
  switch (n) {
    case kFrameTopLeft: t = frameCorner(true, true); break;
    case kFrameTop: t = frameEdge(true); break;
    case kFrameTopRight: t = frameCorner(true, false); break;
    case kFrameLeft:
      t = frameEdge(true);
      t.transpose();
      break;
    case kFrameRight:
      t = frameEdge(false);
      t.transpose();
      t.flipHorizontal();
      break;
    case kFrameBottomLeft: t = frameCorner(false, true); break;
    case kFrameBottom:
      t = frameEdge(false);
      t.flipVertical();
      break;
    case kFrameBottomRight: t = frameCorner(false, false); break;
    default:  // the unused centre: the dark inside of the frame with a faint grid
      t.fill(colour(Slate, 1));
      // The lines fall at 3, 7, 11 and 15, so the spacing of 4 would carry on unbroken into a
      // neighbouring copy of the tile.
      for (int i = 3; i < 16; i += 4) {
        t.line(i, 0, i, 15, colour(Slate, 2));
        t.line(0, i, 15, i, colour(Slate, 2));
      }
      break;
  }
}

// ---- The border block -----------------------------------------------------------------------

void drawBorderBlock(Tile& t) {
  t.fill(colour(Slate, 1));
  t.bevel(0, 0, 15, 15, Slate, 6, 2);
  t.rect(3, 3, 12, 12, colour(Slate, 3));
  t.line(3, 3, 12, 12, colour(Slate, 7));
  t.line(3, 12, 12, 3, colour(Slate, 7));
  // These darker lines run one pixel above the two diagonals: (4, 3) sits over (4, 4). They are
  // drawn second, so they win where the strokes cross.
  t.line(4, 3, 12, 11, colour(Slate, 5));
  t.line(3, 11, 11, 3, colour(Slate, 5));
  // A rivet is two pixels wide, so starting at 2 and 12 it covers 2 to 3 and 12 to 13, equally far
  // from both sides of the tile.
  for (int x : {2, 12}) {
    for (int y : {2, 12}) rivet(t, x, y);
  }
}

// ---- Sprites --------------------------------------------------------------------------------

// Paints the left half and mirrors it onto the right.
void mirrored(Tile& t, std::initializer_list<std::string_view> halfRows,
              std::initializer_list<std::pair<char, uint8_t>> legend) {
  // The rows are 8 characters wide and column x is copied to 15 - x. The copy overwrites the whole
  // right half, blanks included, so one-sided touches such as highlights must be set after this
  // call. A single character in column 7 becomes a two-pixel mark at columns 7 and 8.
  t.paint(halfRows, legend);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) t.set(15 - x, y, t.at(x, y));
  }
}

void drawHero(Tile& t) {
  mirrored(t,
           {"........", "......KK", ".....KHH", "....KHHH", "....KHss", "....KsKs", "....Ksss",
            ".....Kss", "....KKBB", "...KsBBB", "...KsKYY", "....KBBB", ".....KBB", ".....KBK",
            "....KDDK", "........"},
           {{'K', kOutline},
            {'H', colour(Brown, 7)},
            {'s', colour(Sand, 12)},
            {'B', colour(Blue, 9)},
            {'Y', colour(Gold, 12)},
            {'D', colour(Brown, 4)}});
  // Set after mirroring so that the hair is lighter on the left alone; the twins at (9, 3) and
  // (10, 4) keep Brown 7.
  t.set(6, 3, colour(Brown, 10));
  t.set(5, 4, colour(Brown, 10));
}

// The mouth comes from two rows: K at column 4 in row 11 and at columns 5 to 7 in row 12.
// Mirrored, it runs from 4 to 11 with raised ends. The highlights follow the mirroring and stay on
// the left.
void drawSlime(Tile& t) {
  mirrored(t,
           {"........", "........", "........", "........", "......KK", "....KKgg", "...Kgggg",
            "..Kggggg", "..Kggwwg", ".KgggwKg", ".Kgggggg", ".KggKggg", ".KgggKKK", ".KGGGGGG",
            "..KKKKKK", "........"},
           {{'K', kOutline},
            {'g', colour(Green, 9)},
            {'G', colour(Green, 5)},
            {'w', kWhite}});
  t.set(6, 5, colour(Green, 14));
  t.set(4, 6, colour(Green, 14));
  t.set(5, 6, colour(Green, 13));
  t.set(3, 7, colour(Green, 13));
}

// Nothing is set after the mirroring, so the bat is fully symmetrical: the one r at column 6 of
// row 7 gives eyes at columns 6 and 9.
void drawBat(Tile& t) {
  mirrored(t,
           {"........", "........", "........", "......K.", ".....KpK", ".K...Kpp", ".KK..Kpp",
            ".KPK.Krp", ".KPPKppp", ".KPPPPpp", ".KPKPPpw", ".KK.KPPp", ".K...KKp", "......KK",
            "........", "........"},
           {{'K', kOutline},
            {'p', colour(Purple, 8)},
            {'P', colour(Purple, 5)},
            {'r', colour(Fire, 12)},
            {'w', kWhite}});
}

// The blank at column 4 of row 11 is a real gap between arm and ribs, left at colour 0 so that the
// cell's tile shows through.
void drawSkeleton(Tile& t) {
  mirrored(t,
           {"........", ".....KKK", "....Kwww", "....KKKw", "....KKKw", "....KwwK", ".....Kww",
            ".....KwK", "...KKKKw", "..KwwKww", "..KwKwKw", "..Kw.Kww", ".....KwK", ".....KwK",
            "....KwwK", "........"},
           {{'K', kOutline}, {'w', colour(Grey, 14)}});
  t.set(6, 2, colour(Grey, 15));
}

void drawSpider(Tile& t) {
  const uint8_t leg = colour(Grey, 10);
  // Each row is one left leg: hip, knee and foot as x, y pairs. The loop draws two segments and
  // repeats them at 15 - x, so the first leg, (6, 7) to (3, 3) to (1, 5), also appears as (9, 7)
  // to (12, 3) to (14, 5).
  const int knees[4][6] = {{6, 7, 3, 3, 1, 5},
                           {5, 8, 2, 7, 1, 10},
                           {5, 10, 2, 11, 1, 14},
                           {6, 11, 4, 13, 3, 14}};
  for (const auto& k : knees) {
    t.line(k[0], k[1], k[2], k[3], leg);
    t.line(k[2], k[3], k[4], k[5], leg);
    t.line(15 - k[0], k[1], 15 - k[2], k[3], leg);
    t.line(15 - k[2], k[3], 15 - k[4], k[5], leg);
  }
  // The body is built on its own tile so that outlineShapes never sees the legs. Outlined together
  // with the body, the one-pixel legs would be thickened by dark borders.
  Tile body;
  body.disc(7.5, 7.0, 3.3, colour(Purple, 5));
  body.disc(7.5, 11.0, 2.1, colour(Purple, 4));
  body.set(6, 5, colour(Purple, 10));
  body.set(7, 5, colour(Purple, 8));
  body.set(6, 11, colour(Fire, 12));
  body.set(9, 11, colour(Fire, 12));
  body.outlineShapes(kOutline);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // Copying just the non-zero pixels lays the body over the inner ends of the legs and leaves
      // the rest of them standing.
      if (body.at(x, y) != 0) t.set(x, y, body.at(x, y));
    }
  }
}

void drawGhost(Tile& t) {
  mirrored(t,
           {"........", "........", "......KK", "....KKww", "...Kwwww", "...Kwwww", "..KwwKKw",
            "..KwwKKw", "..Kwwwww", "..KwwwwK", "..KwwwwK", "..Kwwwww", "..KwwwWw", "..KwKwwK",
            "..K.KKK.", "........"},
           {{'K', kOutline}, {'w', colour(Teal, 14)}, {'W', colour(Teal, 11)}});
  // Both highlights replace w pixels on the left side after mirroring, so the right side has none.
  t.set(5, 4, kWhite);
  t.set(4, 5, kWhite);
}

void drawBee(Tile& t) {
  // The wings go first so that the body covers their lower ends.
  t.disc(6.0, 4.0, 2.4, colour(Teal, 13));
  t.disc(9.5, 3.6, 2.4, colour(Teal, 14));
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // An ellipse around (8, 9) with half-axes 5.2 and 3.6. In row 9 it spans columns 3 to 13: at
      // x = 3 dx squared is about 0.92, while at x = 2 it is about 1.33 and the pixel is skipped.
      const double dx = (x - 8.0) / 5.2;
      const double dy = (y - 9.0) / 3.6;
      if (dx * dx + dy * dy > 1.0) continue;
      const bool stripe = x == 7 || x == 8 || x == 11;
      t.set(x, y, stripe ? colour(Grey, 2) : colour(Gold, 12));
    }
  }
  // The head overlaps the front of the body, so it must follow the ellipse. The pixel at (14, 9)
  // continues the body by one column at the other end.
  t.disc(3.0, 8.5, 2.1, colour(Grey, 3));
  t.set(2, 8, kWhite);
  t.set(14, 9, colour(Grey, 6));
  t.set(5, 7, colour(Gold, 15));
  t.outlineShapes(kOutline);
}

void drawCrab(Tile& t) {
  const uint8_t shell = colour(Rust, 9);
  const uint8_t dark = colour(Rust, 6);
  for (int side = 0; side < 2; ++side) {
    // Reflects a column for the second pass, so the left side's coordinates serve both. The claw
    // centre is chosen separately because this takes an int and disc is given a double; 12.0 is
    // simply 15 - 3.
    const auto mx = [&](int x) { return side == 0 ? x : 15 - x; };
    t.line(mx(4), 12, mx(2), 14, dark);
    t.line(mx(3), 11, mx(1), 12, dark);
    t.line(mx(4), 9, mx(3), 6, shell);
    t.disc(side == 0 ? 3.0 : 12.0, 4.0, 2.2, shell);
    // Painting colour 0 cuts the opening of the claw back out of the disc. It has to come before
    // outlineShapes, which would otherwise work on an uncut claw.
    t.set(mx(3), 2, 0);
    t.set(mx(3), 3, 0);
    t.line(mx(6), 8, mx(6), 5, dark);
    t.set(mx(6), 4, kWhite);
  }
  // The shell is drawn over the inner ends of legs and eye stalks. The ellipse first catches
  // pixels in row 8, since at row 7 dy squared is already 1 and no column lies at exactly 7.5. Row
  // 8 is therefore the one lighter row.
  for (int y = 7; y < 14; ++y) {
    for (int x = 2; x < 14; ++x) {
      const double dx = (x - 7.5) / 5.0;
      const double dy = (y - 10.0) / 3.0;
      if (dx * dx + dy * dy <= 1.0) t.set(x, y, y < 9 ? colour(Rust, 11) : shell);
    }
  }
  t.set(6, 11, kOutline);
  t.set(9, 11, kOutline);
  t.outlineShapes(kOutline);
}

void drawEye(Tile& t) {
  // These side pieces occupy columns 1 to 3 and 12 to 14. The eyeball drawn next covers columns 3
  // and 12, which joins them to it without a gap.
  t.paint({"..P", ".PP", "PPP", ".PP"}, {{'P', colour(Purple, 7)}}, 1, 6);
  t.paint({"P..", "PP.", "PPP", "PP."}, {{'P', colour(Purple, 7)}}, 12, 6);
  t.disc(7.5, 7.5, 5.0, colour(Grey, 14));
  t.line(3, 6, 5, 7, colour(Rust, 10));
  t.line(11, 10, 12, 8, colour(Rust, 10));
  // The iris and pupil are centred half a pixel right of and below the eyeball. The order matters
  // from here: iris, then pupil, then the white glint at (7, 6), which lies on the iris.
  t.disc(8.0, 8.0, 2.6, colour(Fire, 7));
  t.disc(8.0, 8.0, 1.2, kOutline);
  t.set(7, 6, kWhite);
  t.outlineShapes(kOutline);
}

void drawRobot(Tile& t) {
  t.set(7, 1, colour(Rust, 11));
  t.set(8, 1, colour(Rust, 11));
  t.line(7, 2, 8, 2, colour(Slate, 9));
  t.bevel(4, 3, 11, 8, Slate, 10);
  // The dark visor must be down before the two eye pixels, which sit on it at columns 6 and 9.
  t.rect(5, 5, 10, 6, colour(Grey, 2));
  t.set(6, 5, colour(Fire, 12));
  t.set(9, 5, colour(Fire, 12));
  t.bevel(3, 9, 12, 12, Slate, 8);
  t.set(7, 10, colour(Green, 13));
  t.set(8, 10, colour(Gold, 12));
  t.rect(5, 13, 6, 13, colour(Slate, 6));
  t.rect(9, 13, 10, 13, colour(Slate, 6));
  t.rect(1, 9, 2, 11, colour(Slate, 7));
  t.rect(13, 9, 14, 11, colour(Slate, 7));
  t.outlineShapes(kOutline);
}

void drawFireSpirit(Tile& t) {
  for (int y = 1; y < 15; ++y) {
    for (int x = 1; x < 15; ++x) {
      const double dx = x - 7.5;
      const double dy = y - 9.5;
      // A round body below, a flame narrowing to a point above it.
      const bool body = dx * dx + dy * dy <= 4.2 * 4.2;
      // The half width grows by 0.6 a row, and above row 6 the flame is centred on 6.5 instead of
      // 7.5, which bends the tip to the left. Row 2 has half width 0 and catches no pixel; row 3,
      // with 0.6, catches columns 6 and 7.
      const double halfWidth = (y - 2.0) * 0.6;
      const bool tongue = y >= 2 && y < 10 && std::abs(dx + (y < 6 ? 1.0 : 0.0)) <= halfWidth;
      if (body || tongue) t.set(x, y, colour(Fire, 8));
    }
  }
  t.disc(7.5, 10.5, 2.7, colour(Fire, 12));
  // Three loose sparks beside the flame. They are set before the outline so that they are part of
  // the shapes it sees, and the outline here is a dark Fire shade instead of kOutline.
  t.set(3, 5, colour(Fire, 9));
  t.set(12, 4, colour(Fire, 9));
  t.set(12, 5, colour(Fire, 8));
  t.set(6, 9, kOutline);
  t.set(9, 9, kOutline);
  t.line(7, 12, 8, 12, colour(Fire, 5));
  t.outlineShapes(colour(Fire, 2));
}

void drawHeart(Tile& t) {
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const double hx = (x - 7.5) / 6.0;
      // Rows grow downwards, so the sign is flipped to make hy point up: row 7 gives 0.1 and row
      // 13 gives -0.9. Without the flip the heart would stand on its head.
      const double hy = -(y - 7.0) / 6.0 + 0.1;
      const double a = hx * hx + hy * hy - 1.0;
      // The implicit heart curve (x² + y² - 1)³ - x²y³ = 0; values at or below zero are inside or
      // on it.
      if (a * a * a - hx * hx * hy * hy * hy <= 0) t.set(x, y, colour(Rust, 9));
    }
  }
  // The shading comes before the pink highlights and the outline, so neither is changed by the
  // tint.
  t.tint(8, 9, 13, 13, -2);
  t.set(4, 5, colour(Pink, 14));
  t.set(5, 4, colour(Pink, 13));
  t.set(4, 6, colour(Pink, 12));
  t.outlineShapes(kOutline);
}

void drawCoin(Tile& t) {
  t.disc(7.5, 7.5, 5.6, colour(Gold, 8));
  t.disc(7.5, 7.5, 4.5, colour(Gold, 11));
  t.rect(7, 4, 8, 11, colour(Gold, 14));
  // The bar's top left and bottom right pixels go back to the rim's Gold 8, which makes the stroke
  // look cut at a slant.
  t.set(7, 4, colour(Gold, 8));
  t.set(8, 11, colour(Gold, 8));
  t.set(5, 4, colour(Gold, 15));
  t.outlineShapes(kOutline);
}

void drawRuby(Tile& t) {
  mirrored(t,
           {"........", "........", "........", "....KKKK", "...KrRRR", "..KrRRrR", "..Krrrrr",
            "..KrrrrD", "...KrrDD", "....KrrD", ".....KrD", "......KD", ".......K", "........",
            "........", "........"},
           {{'K', kOutline},
            {'r', colour(Rust, 10)},
            {'R', colour(Rust, 13)},
            {'D', colour(Rust, 6)}});
  // The glint replaces an R on the left facet; its mirror at (10, 4) keeps the plain colour.
  t.set(5, 4, colour(Pink, 15));
}

void drawEmerald(Tile& t) {
  // Two overlapping rectangles, one 8 x 10 and one 10 x 8, make a square from 3 to 12 with its
  // four corner pixels missing.
  t.rect(4, 3, 11, 12, colour(Green, 9));
  t.rect(3, 4, 12, 11, colour(Green, 9));
  t.rect(6, 5, 9, 10, colour(Green, 12));
  // The four facet lines run from the stone's corners to the corners of the bright table, from
  // shade 13 at the upper left down to 5 at the lower right.
  t.line(4, 3, 6, 5, colour(Green, 13));
  t.line(11, 3, 9, 5, colour(Green, 11));
  t.line(4, 12, 6, 10, colour(Green, 6));
  t.line(11, 12, 9, 10, colour(Green, 5));
  t.set(7, 6, colour(Green, 15));
  t.outlineShapes(kOutline);
}

void drawPotion(Tile& t) {
  t.rect(6, 1, 9, 2, colour(Brown, 8));
  t.rect(6, 3, 9, 5, colour(Teal, 12));
  t.disc(7.5, 9.5, 4.6, colour(Teal, 12));
  // The liquid is found by colour: from row 8 down, pixels still in the glass's Teal 12 turn
  // purple. If the glass colour above changes, this test must change with it, or the bottle stays
  // empty.
  for (int y = 8; y < 15; ++y) {
    for (int x = 2; x < 14; ++x) {
      if (t.at(x, y) == colour(Teal, 12)) t.set(x, y, colour(Purple, 9));
    }
  }
  t.line(3, 8, 12, 8, colour(Purple, 12));
  t.set(5, 7, kWhite);
  t.set(4, 9, colour(Purple, 14));
  t.set(5, 10, colour(Purple, 13));
  t.outlineShapes(kOutline);
}

void drawKey(Tile& t) {
  t.disc(4.5, 7.5, 3.4, colour(Gold, 11));
  // The hole is a disc of colour 0, so the cell's tile can show through the ring of the key. It
  // has to be cut before the outline is drawn.
  t.disc(4.5, 7.5, 1.3, 0);
  t.rect(8, 7, 13, 8, colour(Gold, 11));
  t.rect(10, 9, 10, 10, colour(Gold, 9));
  t.rect(12, 9, 13, 11, colour(Gold, 9));
  t.set(3, 5, colour(Gold, 15));
  t.line(8, 7, 13, 7, colour(Gold, 13));
  t.outlineShapes(kOutline);
}

void drawEraser(Tile& t) {
  // A block of rubber turned on its corner: rose body, blue paper sleeve.
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const double u = (x - y) / 1.4142;              // along the eraser
      const double v = (x + y - 15) / 1.4142;          // across it
      // Dividing by the square root of 2 keeps u and v in pixels along the turned axes. (11, 4)
      // gives u of about 4.9 and v = 0, so it is kept and blue; (12, 3) gives about 6.4 and falls
      // past the end.
      if (std::abs(u) > 6.2 || std::abs(v) > 2.9) continue;
      uint8_t c = u < 0 ? colour(Pink, 11) : colour(Blue, 9);
      if (v < -1.8) c = u < 0 ? colour(Pink, 14) : colour(Blue, 12);
      if (v > 1.8) c = u < 0 ? colour(Pink, 7) : colour(Blue, 6);
      t.set(x, y, c);
    }
  }
  // Three loose crumbs past the pink end, where u is about -7.1 to -7.8 and the loop has drawn
  // nothing.
  t.set(2, 13, colour(Pink, 10));
  t.set(4, 14, colour(Pink, 10));
  t.set(1, 11, colour(Pink, 9));
  t.outlineShapes(kOutline);
}

void drawDoor(Tile& t) {
  for (int y = 2; y < 15; ++y) {
    for (int x = 3; x < 13; ++x) {
      const double dx = x - 7.5;
      const double dy = y - 6.5;
      // Rows 2 to 6 are clipped to a circle to make the arch: row 2 keeps columns 6 to 9 and row 6
      // already keeps all of 3 to 12, so it meets the straight sides below without a step.
      if (y < 7 && dx * dx + dy * dy > 4.8 * 4.8) continue;
      t.set(x, y, (x % 3 == 0) ? colour(Brown, 6) : colour(Brown, 9));
    }
  }
  t.line(4, 6, 11, 6, colour(Slate, 8));
  t.line(3, 11, 12, 11, colour(Slate, 8));
  t.set(10, 9, colour(Gold, 13));
  t.set(10, 10, colour(Gold, 8));
  t.outlineShapes(kOutline);
}

void drawFlag(Tile& t) {
  t.rect(3, 1, 3, 13, colour(Grey, 12));
  t.rect(2, 13, 5, 14, colour(Slate, 6));
  for (int x = 4; x < 13; ++x) {
    // Columns 7 to 9 hang one row lower, filling rows 3 to 8 instead of 2 to 7. The highlight
    // along row 2 stops at column 6 for that reason.
    const int wave = (x >= 7 && x <= 9) ? 1 : 0;
    t.rect(x, 2 + wave, x, 7 + wave, colour(Green, 10));
  }
  t.line(4, 2, 6, 2, colour(Green, 13));
  t.set(8, 5, kWhite);
  t.outlineShapes(kOutline);
}

void drawSpring(Tile& t) {
  t.rect(3, 2, 12, 3, colour(Rust, 10));
  for (int i = 0; i < 4; ++i) {
    // The coils start at rows 4, 6, 8 and 10 and each drops one row to the right, so the last ends
    // in row 11, right above the base.
    const int y = 4 + i * 2;
    t.line(4, y, 11, y + 1, colour(Slate, 12));
  }
  t.rect(2, 12, 13, 13, colour(Slate, 7));
  t.outlineShapes(kOutline);
}

void drawLever(Tile& t) {
  t.line(6, 11, 10, 3, colour(Brown, 9));
  t.line(7, 11, 11, 3, colour(Brown, 7));
  t.disc(11.0, 3.0, 1.8, colour(Rust, 10));
  t.set(10, 2, colour(Rust, 14));
  // Drawn after the stick so that the housing hides its lower end in row 11.
  t.bevel(3, 11, 12, 13, Slate, 7);
  t.outlineShapes(kOutline);
}

// Even-odd test: it counts the edges crossed by a ray going right from the point. j trails i and
// starts at the last point, which closes the polygon. The first condition also skips horizontal
// edges, so yj - yi is never zero in the division.
bool insidePolygon(double x, double y, const double (*points)[2], int count) {
  bool inside = false;
  for (int i = 0, j = count - 1; i < count; j = i++) {
    const double xi = points[i][0], yi = points[i][1];
    const double xj = points[j][0], yj = points[j][1];
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

void drawStar(Tile& t) {
  double points[10][2];
  for (int i = 0; i < 10; ++i) {
    // Points are 36 degrees apart, starting at -90, which is straight up because y grows
    // downwards. Even points are tips and odd ones notches: i = 0 gives (7.5, 1.4) and i = 1 about
    // (9.1, 5.7).
    const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
    const double radius = i % 2 == 0 ? 6.6 : 2.8;
    points[i][0] = 7.5 + radius * std::cos(angle);
    points[i][1] = 8.0 + radius * std::sin(angle);
  }
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      if (insidePolygon(x, y, points, 10)) t.set(x, y, y < 8 ? colour(Gold, 13) : colour(Gold, 11));
    }
  }
  t.outlineShapes(kOutline);
}

// The cross relies on the mirroring: Y in column 7 makes a two-pixel upright, and Y in columns 5
// to 7 of row 6 makes a bar from 5 to 10.
void drawShield(Tile& t) {
  mirrored(t,
           {"........", "..KKKKKK", "..KSSSSS", "..KSbbbb", "..KSbbbY", "..KSbbbY", "..KSbYYY",
            "..KSbbbY", "...KSbbY", "...KSbbY", "....KSbY", ".....KSS", "......KK", "........",
            "........", "........"},
           {{'K', kOutline},
            {'S', colour(Grey, 12)},
            {'b', colour(Blue, 8)},
            {'Y', colour(Gold, 12)}});
}

// The s in column 7 of rows 7 and 8 becomes a two-pixel stream through the neck, with the sand
// widening again below.
void drawHourglass(Tile& t) {
  mirrored(t,
           {"........", "..KKKKKK", "..KWWWWW", "...Kgggg", "...Kgsss", "....Kgss", ".....Kgs",
            "......Ks", "......Ks", ".....Kgg", "....Kggs", "...Kgsss", "..KWWWWW", "..KKKKKK",
            "........", "........"},
           {{'K', kOutline},
            {'W', colour(Brown, 8)},
            {'g', colour(Teal, 13)},
            {'s', colour(Sand, 11)}});
}

void drawCrown(Tile& t) {
  mirrored(t,
           {"........", "........", "........", "..K....K", ".KYK..KY", ".KYYKKYY", ".KYYYYYY",
            ".KYYrYYY", ".KYYYYYb", ".KYYYYYY", ".KGGGGGG", "..KKKKKK", "........", "........",
            "........", "........"},
           {{'K', kOutline},
            {'Y', colour(Gold, 12)},
            {'G', colour(Gold, 8)},
            {'r', colour(Rust, 10)},
            {'b', colour(Blue, 10)}});
  // One tip is brightened after mirroring, so its twin at (13, 4) stays Gold 12.
  t.set(2, 4, colour(Gold, 15));
}

void drawBomb(Tile& t) {
  t.disc(7.0, 9.0, 4.7, colour(Slate, 4));
  t.disc(5.5, 7.5, 1.5, colour(Slate, 8));
  t.set(5, 7, colour(Slate, 12));
  t.rect(9, 4, 10, 5, colour(Slate, 6));
  t.line(11, 3, 12, 2, colour(Brown, 10));
  // The outline comes before the spark pixels, so they get no dark border and may overwrite
  // outline pixels around the end of the fuse.
  t.outlineShapes(kOutline);
  t.set(13, 1, colour(Fire, 14));
  t.set(12, 1, colour(Fire, 10));
  t.set(14, 2, colour(Fire, 10));
  t.set(13, 2, kWhite);
}

void drawOrb(Tile& t) {
  t.disc(7.5, 6.5, 5.0, colour(Teal, 8));
  t.ring(7.5, 6.5, 3.6, 1.0, colour(Teal, 11));
  t.disc(6.0, 5.0, 1.4, colour(Teal, 14));
  t.set(5, 4, kWhite);
  // The stand is drawn over the bottom of the ball, whose last row, 11, is shared with the upper
  // part of the stand.
  t.rect(4, 12, 11, 13, colour(Gold, 9));
  t.rect(5, 11, 10, 11, colour(Gold, 12));
  t.outlineShapes(kOutline);
}

void drawExitMarker(Tile& t) {
  t.ring(7.5, 7.5, 6.0, 1.6, colour(Green, 13));
  t.disc(7.5, 7.5, 1.3, colour(Green, 13));
  t.outlineShapes(kOutline);
}

// The copy-corner markers are XORed over the map: every pixel is a base-set colour that only
// changes a pixel's shade, by 6 to 10 steps, so the shape stands out over any tile.
void drawCopyCorner(Tile& t, bool first) {
  const uint8_t c = first ? kMarkerGreen : kMarkerBlue;
  // The digit is drawn on a scratch image first, so that its pixels can be shifted and doubled
  // when they are copied to the tile.
  IndexedImage glyph(8, 8);
  glyph.text(first ? "1" : "2", 0, 0, c);
  // Marker 1 brackets the top left corner and marker 2 the bottom right; the second bracket is the
  // first one turned by half a turn, 1 becoming 14 and 9 becoming 6.
  if (first) {
    t.rect(1, 1, 9, 2, c);
    t.rect(1, 1, 2, 9, c);
  } else {
    t.rect(6, 13, 14, 14, c);
    t.rect(13, 6, 14, 14, c);
  }
  // The digit sits in the open side of its bracket. For marker 1 the rightmost doubled pixel is 7
  // + 7 + 1 = 15, the last column of the tile.
  const int left = first ? 7 : 3;
  const int top = first ? 6 : 2;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      if (glyph.at(x, y) != 0) {
        t.set(left + x, top + y, c);
        t.set(left + x + 1, top + y, c);  // a double-width stroke reads better once XORed
      }
    }
  }
}

// Monster Selector tiles that place nothing: a dim empty slot, never black.
void drawSpareSlot(Tile& t) {
  t.fill(colour(Grey, 3));
  t.box(1, 1, 14, 14, colour(Grey, 5));
  t.set(7, 7, colour(Grey, 6));
  t.set(8, 8, colour(Grey, 6));
}

}  // namespace

// Returns true when t holds a finished tile. On false t has been cleared to 0, and drawSheetTile
// goes on to draw terrain into it.
bool drawNamedTile(int n, Tile& t) {
  const int row = n / 13;
  const int column = n % 13;
  // The frame is a 3 x 3 block in the 13-column sheet: tiles 82 to 84, 95 to 97 and 108 to 110. It
  // is handled before the clearing below because drawFrame covers the whole tile itself.
  if (row >= 6 && row <= 8 && column >= 4 && column <= 6) {
    drawFrame(n, t);
    return true;
  }
  // The sprites paint just their own pixels, so the tile must start out as colour 0.
  t.fill(0);
  switch (n) {
    case 272: drawBorderBlock(t); return true;
    case kBombOverlayTile: drawBomb(t); return true;
    case kOrbOverlayTile: drawOrb(t); return true;
    case kCopyCornerMarker1: drawCopyCorner(t, true); return true;
    case kCopyCornerMarker2: drawCopyCorner(t, false); return true;
    case 858: drawHero(t); return true;
    case 859: drawSlime(t); return true;
    case 860: drawBat(t); return true;
    case 861: drawSkeleton(t); return true;
    case 862: drawSpider(t); return true;
    case 863: drawGhost(t); return true;
    case 864: drawBee(t); return true;
    case 865: drawCrab(t); return true;
    case 866: drawEye(t); return true;
    case 867: drawRobot(t); return true;
    case 868: drawFireSpirit(t); return true;
    case 871: drawHeart(t); return true;
    case 872: drawCoin(t); return true;
    case 873: drawRuby(t); return true;
    case 874: drawEmerald(t); return true;
    case 875: drawPotion(t); return true;
    case 876: drawKey(t); return true;
    case kEraserTile: drawEraser(t); return true;
    case kDoorOverlayTile: drawDoor(t); return true;
    case 879: drawFlag(t); return true;
    case 884: drawSpring(t); return true;
    case 885: drawLever(t); return true;
    case 886: drawStar(t); return true;
    case 887: drawShield(t); return true;
    case 888: drawHourglass(t); return true;
    case 889: drawCrown(t); return true;
    case kDoorExitMarkerTile: drawExitMarker(t); return true;
    default: break;
  }
  // Tested after the switch so that a number with its own drawing keeps it and the rest of this
  // range gets the empty slot instead of terrain.
  if (n >= kFirstMonsterTile) {
    drawSpareSlot(t);
    return true;
  }
  return false;
}

}  // namespace brimstack::art
