// The terrain drawing primitives; every random choice comes from the caller's seeded Rng.
#include "tools/terrain_kit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace brimstack::art {

// Paints 16 x 16 terrain tiles pixel by pixel into a Tile the caller owns; shades are worked out
// as plain integers and turned into pixel values by colour(). Later drawing covers earlier
// drawing, so the order of calls within a function, and between functions laid over one tile,
// decides the picture. Functions that take an Rng advance the caller's generator, so adding,
// dropping or reordering a draw changes what follows from the same seed. Larger props build on the
// small ones: earth on texture, crate on planks, torchOn on flame.
void texture(Tile& t, Rng& rng, Ramp ramp, int base, int spread, int cells) {
  const auto noise = tileNoise(rng, cells);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // Noise of 0.5 leaves the base shade alone. With spread 2, noise of 0.75 gives 0.25 * 2 * 2
      // = 1 shade up.
      int s = base + static_cast<int>(std::lround((noise[y * 16 + x] - 0.5f) * 2.0f * static_cast<float>(spread)));
      // The second draw happens only when the chance succeeds, so the number of draws per tile
      // depends on the seed.
      if (rng.chance(12)) s += rng.range(-1, 1);
      t.set(x, y, colour(ramp, s));
    }
  }
}

// Positions are drawn independently and may coincide, so count is the upper limit of pixels
// changed.
void speckle(Tile& t, Rng& rng, uint8_t c, int count, int x0, int y0, int x1, int y1) {
  for (int i = 0; i < count; ++i) t.set(rng.range(x0, x1), rng.range(y0, y1), c);
}

void masonry(Tile& t, Rng& rng, const Masonry& m) {
  t.fill(m.mortar);
  // A course height that does not divide 16 leaves the rest as mortar: 5 gives three courses and a
  // bare row 15.
  const int courses = 16 / m.courseHeight;
  for (int course = 0; course < courses; ++course) {
    const int y0 = course * m.courseHeight;
    // With blocks 8 long, odd courses shift by 4 and their blocks start at columns 4 and 12. The
    // one at 12 runs past column 15, and wrapAt brings it back in at the left.
    const int offset = m.staggered ? (course % 2) * (m.blockLength / 2) : 0;
    for (int x0 = offset; x0 < 16 + offset; x0 += m.blockLength) {
      const int faceShade = m.face + rng.range(-1, 1);
      // The last row and column of each block's cell are not painted, so the mortar fill shows
      // there as the joint. A course height of 4 gives three rows of stone and one of mortar.
      const int lastY = y0 + m.courseHeight - 2;
      const int lastX = x0 + m.blockLength - 2;
      for (int y = y0; y <= lastY; ++y) {
        for (int x = x0; x <= lastX; ++x) {
          int s = faceShade;
          // The first match wins, so the top and bottom rims take the corners and the side rims
          // get only the rows between.
          if (y - y0 < m.bevel) s += 2;
          else if (lastY - y < m.bevel) s -= 2;
          else if (x - x0 < m.bevel) s += 1;
          else if (lastX - x < m.bevel) s -= 1;
          if (m.texture > 0 && rng.chance(18)) s += rng.range(-m.texture, m.texture);
          t.wrapAt(x, y, colour(m.ramp, s));
        }
      }
    }
  }
}

void cobbles(Tile& t, Rng& rng, Ramp ramp, int face, int stones, uint8_t gapColour) {
  struct Seed {
    double x, y;
    int shade;
  };
  // The stone count is perSide squared, not the number asked for: 12 stones round to 3 a side and
  // give 9. The minimum of 2 a side means there is always a nearest seed below.
  std::vector<Seed> seeds;
  // Seeds on a jittered grid keep the stones of even size.
  const int perSide = std::max(2, static_cast<int>(std::lround(std::sqrt(stones))));
  const double cell = 16.0 / perSide;
  for (int gy = 0; gy < perSide; ++gy) {
    for (int gx = 0; gx < perSide; ++gx) {
      // The jitter is in hundredths of a cell, which keeps a seed between 0.2 and 0.8 of its own
      // cell. Braces evaluate left to right, so x, y and shade are drawn in that order.
      seeds.push_back({(gx + 0.5) * cell + rng.range(-30, 30) / 100.0 * cell,
                       (gy + 0.5) * cell + rng.range(-30, 30) / 100.0 * cell,
                       face + rng.range(-2, 1)});
    }
  }
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      double best = std::numeric_limits<double>::max();
      double second = best;
      const Seed* nearest = nullptr;
      double nearestDx = 0;
      double nearestDy = 0;
      for (const Seed& s : seeds) {
        // Each seed is also tried one tile away in all eight directions, so a stone cut by an edge
        // continues on the opposite side.
        for (int wy = -1; wy <= 1; ++wy) {
          for (int wx = -1; wx <= 1; ++wx) {
            const double dx = x + 0.5 - (s.x + wx * 16);
            const double dy = y + 0.5 - (s.y + wy * 16);
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d < best) {
              // The old best must move to second before it is overwritten, or the gap test below
              // would lose the true runner-up.
              second = best;
              best = d;
              nearest = &s;
              nearestDx = dx;
              nearestDy = dy;
            } else if (d < second) {
              second = d;
            }
          }
        }
      }
      // Near the border of two stones both distances are almost equal. Distances of 3.0 and 3.8
      // differ by 0.8 and make a gap pixel; the band from 1.1 to 2.0 becomes the stone's darker
      // rim.
      if (second - best < 1.1) {
        t.set(x, y, gapColour);
        continue;
      }
      int s = nearest->shade;
      // Light from the top left: the upper-left part of each stone is brighter.
      const double lit = -(nearestDx + nearestDy) / (cell * 0.7);
      s += static_cast<int>(std::lround(std::clamp(lit, -1.0, 1.0) * 2.0));
      if (second - best < 2.0) s -= 1;
      t.set(x, y, colour(ramp, s));
    }
  }
}

void planks(Tile& t, Rng& rng, Ramp ramp, int face, int plankHeight, bool vertical) {
  // The planks are drawn on a scratch tile so that the transpose turns only them. The final
  // assignment replaces everything t held.
  Tile p;
  const int count = 16 / plankHeight;
  for (int i = 0; i < count; ++i) {
    const int y0 = i * plankHeight;
    const int shade = face + rng.range(-1, 1);
    // Drawn for each plank, even one that shows no joint. Stopping at 13 keeps the light pixel at
    // joint + 1 inside the tile.
    const int joint = rng.range(2, 13);
    for (int y = y0; y < y0 + plankHeight; ++y) {
      for (int x = 0; x < 16; ++x) {
        int s = shade;
        if (y == y0) s += 2;
        // The seam uses face, not the plank's own shade, so that seams match across the tile. It
        // comes last and wins over the highlight in a plank one row high.
        if (y == y0 + plankHeight - 1) s = face - 4;
        p.set(x, y, colour(ramp, s));
      }
    }
    // Grain: short darker runs along the plank.
    for (int g = 0; g < 3; ++g) {
      // For planks of 4 rows the grain stays on rows 1 and 2, off the highlight and the seam. The
      // inner max keeps the range valid for thinner planks.
      const int gy = y0 + rng.range(1, std::max(1, plankHeight - 2));
      const int gx = rng.range(0, 15);
      const int length = rng.range(3, 7);
      for (int x = gx; x < gx + length; ++x) p.wrapAt(x, gy, colour(ramp, shade - 1));
    }
    // Only odd planks get an end joint, which staggers them. A single full-height plank has index
    // 0 and needs the extra test.
    if (i % 2 == 1 || count == 1) {
      for (int y = y0; y < y0 + plankHeight - 1; ++y) p.set(joint, y, colour(ramp, face - 4));
      p.set(joint + 1, y0 + 1, colour(ramp, face + 3));
    }
  }
  if (vertical) p.transpose();
  t = p;
}

void sky(Tile& t, Rng& rng, Ramp ramp, int shade, int stars, int starShade) {
  t.fill(colour(ramp, shade));
  for (int i = 0; i < stars; ++i) {
    t.set(rng.range(1, 14), rng.range(1, 14), colour(ramp, starShade - rng.range(0, 2)));
  }
}

void skyGradient(Tile& t, Ramp ramp, int topShade, int bottomShade) {
  for (int y = 0; y < 16; ++y) {
    // Dividing by 15 makes row 15 reach bottomShade exactly.
    const double f = y / 15.0;
    const double s = topShade + (bottomShade - topShade) * f;
    for (int x = 0; x < 16; ++x) {
      // An ordered dither between two shades keeps the steps soft.
      const double threshold = ((x + 2 * y) % 4) / 4.0;
      // A shade of 6.6 beats the thresholds 0, 0.25 and 0.5, so three pixels in four get 7 and one
      // gets 6. A whole shade beats none and stays flat.
      const int shade = static_cast<int>(std::floor(s)) + ((s - std::floor(s)) > threshold ? 1 : 0);
      t.set(x, y, colour(ramp, shade));
    }
  }
}

void liquid(Tile& t, Rng& rng, Ramp ramp, int base, int surfaceRow, int phase) {
  // For a body without a surface, surfaceRow is -1 and the liquid starts at row 0.
  const int top = std::max(0, surfaceRow);
  for (int y = top; y < 16; ++y) {
    const int depthShade = base - (y - top) / 6;
    for (int x = 0; x < 16; ++x) t.set(x, y, colour(ramp, depthShade));
  }
  // Ripples: short bright dashes every third row, placed so that copies join.
  for (int y = top + 2; y < 16; y += 3) {
    // Three rows down, the start moves 15 columns, which wraps to one column left: with phase 0,
    // rows 2, 5 and 8 start at 10, 9 and 8. A higher phase shifts ripples right but the crest
    // left.
    const int start = (phase + y * 5) % 16;
    const int length = 3 + (y % 2);
    for (int x = start; x < start + length; ++x) {
      t.wrapAt(x, y, colour(ramp, base + 2 - (y - top) / 6));
    }
  }
  if (surfaceRow >= 0) {
    for (int x = 0; x < 16; ++x) {
      // The crest repeats every 8 columns, which divides 16, so neighbouring copies meet cleanly.
      const bool crest = ((x + phase) % 8) < 3;
      t.set(x, surfaceRow, colour(ramp, crest ? base + 6 : base + 4));
      t.set(x, surfaceRow + 1, colour(ramp, crest ? base + 3 : base + 1));
    }
  }
  speckle(t, rng, colour(ramp, base + 4), 2, 0, std::min(15, top + 3), 15, 15);
}

void earth(Tile& t, Rng& rng, int base) {
  texture(t, rng, Soil, base, 1, 4);
  const int pebbles = rng.range(3, 5);
  for (int i = 0; i < pebbles; ++i) {
    const int x = rng.range(0, 14);
    const int y = rng.range(0, 14);
    t.wrapAt(x, y, colour(Soil, base + 4));
    t.wrapAt(x + 1, y, colour(Soil, base + 2));
    t.wrapAt(x, y + 1, colour(Soil, base - 2));
    t.wrapAt(x + 1, y + 1, colour(Soil, base - 3));
  }
}

void grassTop(Tile& t, Rng& rng, Ramp ramp, int base, int depth) {
  for (int x = 0; x < 16; ++x) {
    // The blade lengths depend on the column alone. With depth 3, columns 1, 6 and 11 hang 5 rows,
    // other multiples of three hang 4, and the rest 3.
    const int hang = depth + ((x * 7 + 3) % 5 == 0 ? 2 : (x % 3 == 0 ? 1 : 0));
    for (int y = 0; y < hang; ++y) {
      int s = base + (y == 0 ? 3 : (y == 1 ? 1 : 0)) - (y >= depth ? 2 : 0);
      if (rng.chance(15)) s += 1;
      t.set(x, y, colour(ramp, s));
    }
    t.set(x, hang, colour(ramp, base - 4));
  }
}

// Moves down one row per step and sideways by at most one column, so the line stays connected. It
// ends at the bottom edge even if steps remain.
void crack(Tile& t, Rng& rng, int x, int y, int steps, uint8_t c) {
  for (int i = 0; i < steps; ++i) {
    t.set(x, y, c);
    if (rng.chance(50)) x += rng.range(-1, 1);
    ++y;
    if (y > 15) break;
  }
}

void mossOver(Tile& t, Rng& rng, int amount) {
  for (int x = 0; x < 16; ++x) {
    const int reach = rng.range(0, amount);
    for (int y = 0; y < reach; ++y) t.set(x, y, colour(Moss, 9 - y + rng.range(0, 1)));
  }
}

void flame(Tile& t, Ramp ramp, double cx, int bottom, int height, double width) {
  for (int y = bottom - height; y <= bottom; ++y) {
    const double f = static_cast<double>(bottom - y) / height;  // 0 at the base, 1 at the tip
    // The half width starts at 0.6 of width, swells to about 0.66 a fifth of the way up and
    // shrinks to zero at the tip.
    const double half = width * (1.0 - f) * (0.6 + 0.4 * std::sin(f * 3.0));
    for (int x = 0; x < 16; ++x) {
      const double d = std::abs(x - cx);
      if (d > half + 0.3) continue;
      // The floor of 0.5 avoids dividing by zero at the tip, where half is 0.
      const double inner = d / std::max(half, 0.5);
      const int shade = inner < 0.45 && f < 0.7 ? 15 : (inner < 0.8 ? 12 : 9);
      t.set(x, y, colour(ramp, shade - static_cast<int>(f * 2)));
    }
  }
}

void ladder(Tile& t, Ramp ramp, int face, int left, int right) {
  for (int y = 0; y < 16; ++y) {
    t.set(left, y, colour(ramp, face + 2));
    t.set(left + 1, y, colour(ramp, face - 1));
    t.set(right - 1, y, colour(ramp, face + 2));
    t.set(right, y, colour(ramp, face - 1));
  }
  // Rungs on rows 2, 6, 10 and 14 keep their spacing of 4 across stacked tiles.
  for (int y = 2; y < 16; y += 4) {
    for (int x = left + 2; x < right - 1; ++x) {
      t.set(x, y, colour(ramp, face + 1));
      t.set(x, y + 1, colour(ramp, face - 3));
    }
  }
}

void arch(Tile& t, int x0, int y0, int x1, int y1, uint8_t c) {
  const double cx = (x0 + x1) / 2.0;
  const double r = (x1 - x0) / 2.0 + 0.3;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      // Only rows above y0 + r are rounded; those below fill the full width. For columns 4..11, r
      // is 3.8: row y0 stays empty and the next row takes columns 5..10.
      const double dy = y - (y0 + r);
      if (dy < 0 && (x - cx) * (x - cx) + dy * dy > r * r) continue;
      t.set(x, y, c);
    }
  }
}

// Copies the non-zero pixels of a drawing over a tile.
void overlay(Tile& t, const Tile& top) {
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      if (top.at(x, y) != 0) t.set(x, y, top.at(x, y));
    }
  }
}

void torchOn(Tile& t, int height) {
  t.rect(7, 9, 8, 14, colour(Brown, 7));
  t.set(7, 9, colour(Brown, 10));
  t.rect(6, 8, 9, 8, colour(Slate, 9));
  t.rect(6, 14, 9, 14, colour(Slate, 6));
  // Standing on row 7, the flame sits directly above the bracket, and 7.5 centres it between
  // columns 7 and 8.
  flame(t, Fire, 7.5, 7, height, 2.8);
}

void thinLedge(Tile& t, Ramp ramp, int face) {
  t.bevel(0, 0, 15, 4, ramp, face);
  for (int x = 0; x < 16; ++x) t.set(x, 5, colour(Night, 0));
  t.set(3, 2, colour(ramp, face - 3));
  t.set(12, 2, colour(ramp, face - 3));
}

void crate(Tile& t, Rng& rng, bool braced) {
  planks(t, rng, Brown, 9, 4, false);
  t.box(0, 0, 15, 15, colour(Brown, 4));
  t.box(1, 1, 14, 14, colour(Brown, 11));
  if (braced) {
    t.line(2, 2, 13, 13, colour(Brown, 12));
    // Each dark line runs one row under its bright brace as a shadow. The second brace is drawn
    // later and passes over the first.
    t.line(2, 3, 12, 13, colour(Brown, 5));
    t.line(13, 2, 2, 13, colour(Brown, 12));
    t.line(13, 3, 3, 13, colour(Brown, 5));
  }
}

void rivetAt(Tile& t, int x, int y, Ramp ramp, int face) {
  t.set(x, y, colour(ramp, face + 5));
  t.set(x + 1, y + 1, colour(ramp, face - 4));
  t.set(x + 1, y, colour(ramp, face + 1));
  t.set(x, y + 1, colour(ramp, face - 1));
}

void chain(Tile& t, int x) {
  for (int y = 0; y < 16; y += 4) {
    t.box(x, y, x + 2, y + 2, colour(Grey, 10));
    t.set(x + 1, y + 3, colour(Grey, 7));
    t.set(x, y, colour(Grey, 13));
  }
}

void pillarShaft(Tile& t, Ramp ramp, int face) {
  for (int x = 3; x <= 12; ++x) {
    const int s = x == 3 ? face - 3 : (x < 6 ? face + 2 : (x > 10 ? face - 2 : face));
    t.line(x, 0, x, 15, colour(ramp, s));
  }
  // The flutes and the dark right edge replace columns the loop has just shaded, so they must come
  // after it.
  t.line(6, 0, 6, 15, colour(ramp, face - 1));
  t.line(9, 0, 9, 15, colour(ramp, face - 1));
  t.line(12, 0, 12, 15, colour(ramp, face - 4));
}

void leaves(Tile& t, Rng& rng, Ramp ramp, int base) {
  t.fill(colour(ramp, base - 3));
  for (int i = 0; i < 14; ++i) {
    const int x = rng.range(0, 15);
    const int y = rng.range(0, 15);
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -2; dx <= 1; ++dx) {
        // The test drops the two left corners, leaving a ten-pixel cluster. Later clusters cover
        // earlier ones, and wrapping carries them over the tile edges.
        if (std::abs(dx) + std::abs(dy) <= 2) t.wrapAt(x + dx, y + dy, colour(ramp, base + (dy < 0 ? 1 : 0)));
      }
    }
    t.wrapAt(x - 1, y - 1, colour(ramp, base + 3));
  }
}

void cog(Tile& t, double cx, double cy, double radius, Ramp ramp, int face) {
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const double dx = x + 0.5 - cx;
      const double dy = y + 0.5 - cy;
      const double d = std::hypot(dx, dy);
      const double angle = std::atan2(dy, dx);
      // The cosine peaks eight times round the circle, giving eight teeth; between them the wheel
      // ends at 0.72 of the radius.
      const bool tooth = std::cos(angle * 8.0) > 0.2;
      if (d <= radius * 0.72 || (tooth && d <= radius)) {
        t.set(x, y, colour(ramp, face + (dx + dy < 0 ? 2 : -1)));
      }
    }
  }
  t.disc(cx - 0.5, cy - 0.5, radius * 0.25, colour(ramp, face - 5));
}

void bannerOn(Tile& t, Ramp ramp, int x0, int x1) {
  t.line(x0 - 1, 1, x1 + 1, 1, colour(Brown, 9));
  for (int y = 2; y < 14; ++y) {
    for (int x = x0; x <= x1; ++x) t.set(x, y, colour(ramp, x == x0 ? 10 : (x == x1 ? 6 : 8)));
  }
  const int mid = (x0 + x1) / 2;
  for (int x = x0; x <= x1; ++x) {
    // Only the middle column reaches row 14, which gives the cloth a one-pixel point.
    const int drop = std::abs(x - mid) < 1 ? 14 : 13;
    t.set(x, drop, colour(ramp, 7));
  }
  t.rect(mid, 6, mid + 1, 9, colour(Gold, 12));
}

void snowCap(Tile& t, int depth) {
  for (int x = 0; x < 16; ++x) {
    const int d = depth + ((x * 5) % 3 == 0 ? 1 : 0);
    for (int y = 0; y < d; ++y) t.set(x, y, colour(Grey, y == 0 ? 15 : 13));
    t.set(x, d, colour(Slate, 10));
  }
}

void iceBlock(Tile& t, int face) {
  t.fill(colour(Teal, face));
  t.bevel(0, 0, 15, 15, Teal, face);
  t.line(3, 3, 6, 3, colour(Teal, 15));
  t.line(3, 3, 3, 5, colour(Teal, 15));
  t.line(9, 12, 12, 9, colour(Teal, face + 3));
}

void skull(Tile& t, int x, int y) {
  t.paint({".WWWW.", "WWWWWW", "WKWWKW", "WWWWWW", ".WKKW.", ".W.W.."},
          {{'W', colour(Grey, 14)}, {'K', colour(Grey, 1)}}, x, y);
}

void mushroom(Tile& t, Ramp cap, double cx, double cy, double r) {
  t.rect(static_cast<int>(cx) - 1, static_cast<int>(cy), static_cast<int>(cx) + 1, 15, colour(Sand, 13));
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // The factor 1.3 flattens the cap: a radius of 6.5 rises only 5 rows above cy. It is drawn
      // after the stem and hides its top.
      if (y <= cy && std::hypot(x - cx, (y - cy) * 1.3) <= r) t.set(x, y, colour(cap, y < cy - r / 2 ? 11 : 9));
    }
  }
}

void flower(Tile& t, Ramp petal, int x, int top) {
  for (int y = top + 2; y < 16; ++y) t.set(x, y, colour(Green, 7));
  t.set(x - 1, top + 6, colour(Green, 9));
  t.set(x + 1, top + 8, colour(Green, 9));
  t.set(x, top, colour(petal, 12));
  t.set(x - 1, top + 1, colour(petal, 11));
  t.set(x + 1, top + 1, colour(petal, 11));
  // This petal covers the first stem pixel, so the stem has to be drawn earlier.
  t.set(x, top + 2, colour(petal, 9));
  t.set(x, top + 1, colour(Gold, 14));
}

void spikes(Tile& t) {
  for (int i = 0; i < 2; ++i) {
    const double centre = i * 8 + 4.0;
    for (int y = 1; y < 14; ++y) {
      // The half width grows from 0.2 on row 1 to 4.2 on row 13. Pixel centres lie 0.5 from the
      // axis, so the visible tip begins on row 2, two pixels wide.
      const double half = (y - 1) / 12.0 * 4.0 + 0.2;
      for (int x = i * 8; x < i * 8 + 8; ++x) {
        const double d = x + 0.5 - centre;
        if (std::abs(d) > half) continue;
        int shade = d < -0.5 ? 13 : (d < 0.5 ? 10 : 7);
        if (std::abs(d) > half - 1.0) shade -= 3;  // a dark rim keeps neighbours apart
        t.set(x, y, colour(Grey, y < 3 ? 15 : shade));
      }
    }
  }
  t.rect(0, 14, 15, 15, colour(Slate, 5));
  t.line(0, 14, 15, 14, colour(Slate, 8));
}

void vine(Tile& t, Rng& rng, int x) {
  for (int y = 0; y < 16; ++y) {
    // The stem steps sideways every 4 rows and repeats every 8, so stacked vines line up.
    const int wobble = (y / 4) % 2;
    t.set(x + wobble, y, colour(Green, 7));
    t.set(x + wobble + 1, y, colour(Green, 5));
  }
  for (int y = 1; y < 16; y += 4) {
    const int side = rng.chance(50) ? -2 : 2;
    t.set(x + side, y, colour(Green, 11));
    t.set(x + side + (side > 0 ? 1 : -1), y, colour(Green, 9));
    t.set(x + side, y + 1, colour(Green, 8));
  }
}

void rope(Tile& t, int x, Ramp ramp) {
  for (int y = 0; y < 16; ++y) {
    t.set(x, y, colour(ramp, (y % 3 == 0) ? 11 : 8));
    // The right strand's bright pixel sits one row below the left's, which makes the rope look
    // twisted.
    t.set(x + 1, y, colour(ramp, (y % 3 == 1) ? 9 : 5));
  }
}

}  // namespace brimstack::art
