// The palette, the generator and the canvas primitives behind all of our resource art.
#include "tools/art_canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/font8x8.h"

namespace brimstack::art {

namespace {

// Builds the 256-entry palette and draws palette indices into 16 x 16 tiles and larger pictures.
// An index carries its meaning in its value, ramp times 16 plus shade, so resourcePalette must
// fill the table in the layout that colour and shadeOf assume. The tile shapes write through
// Tile::set, which clips, and may therefore overhang the edge, while the flips and transpose move
// the stored pixels directly. Finished tiles reach a picture through IndexedImage::place. Random
// textures depend on the seed and on the number and order of earlier Rng calls.
struct RampAnchors {
  Rgb dark;
  Rgb middle;
  Rgb light;
};

// Dark, middle (shade 8) and light (shade 15) of each ramp, in the order of the Ramp values.
// Every channel rises along a ramp, so brightness rises with the shade.
constexpr RampAnchors kRamps[15] = {
    {{14, 14, 18}, {118, 118, 124}, {244, 244, 248}},   // Grey
    {{26, 14, 8}, {134, 84, 42}, {244, 212, 164}},      // Brown
    {{6, 22, 10}, {58, 150, 52}, {212, 252, 150}},      // Green
    {{6, 12, 44}, {40, 104, 204}, {192, 232, 255}},     // Blue
    {{44, 4, 0}, {222, 84, 14}, {255, 244, 130}},       // Fire
    {{38, 24, 0}, {202, 150, 22}, {255, 250, 196}},     // Gold
    {{22, 6, 32}, {132, 62, 172}, {242, 204, 255}},     // Purple
    {{0, 24, 30}, {38, 158, 170}, {212, 255, 252}},     // Teal
    {{42, 30, 14}, {200, 160, 100}, {255, 246, 218}},   // Sand
    {{6, 8, 22}, {58, 70, 146}, {186, 198, 246}},       // Night
    {{14, 18, 26}, {96, 108, 130}, {222, 230, 242}},    // Slate
    {{16, 20, 4}, {112, 122, 40}, {232, 242, 164}},     // Moss
    {{32, 8, 6}, {172, 62, 42}, {255, 204, 176}},       // Rust
    {{38, 6, 22}, {212, 82, 152}, {255, 214, 242}},     // Pink
    {{22, 12, 10}, {104, 72, 54}, {214, 184, 162}},     // Soil
};

// The position is the colour index: kMidGrey, kMarkerBlue, kMarkerGreen and kWhite point into this
// list, so reordering it changes what they draw.
constexpr Rgb kBase[16] = {
    {0, 0, 0},       {26, 38, 108},  {30, 112, 56},   {32, 112, 122},
    {142, 34, 34},   {110, 46, 142}, {142, 94, 46},   {128, 128, 128},
    {74, 74, 78},    {90, 172, 255}, {124, 244, 100}, {100, 238, 238},
    {255, 92, 84},   {250, 108, 222}, {255, 230, 84}, {255, 255, 255}};

// The subtraction is done in int, so falling channels work too. With t in 0..1 the result stays
// between a and b and fits a byte: 14 to 118 at 1/8 gives 27.
uint8_t mix(uint8_t a, uint8_t b, double t) {
  return static_cast<uint8_t>(std::lround(a + (b - a) * t));
}

Rgb mixRgb(Rgb a, Rgb b, double t) {
  return {mix(a.red, b.red, t), mix(a.green, b.green, t), mix(a.blue, b.blue, t)};
}

}  // namespace

Palette resourcePalette() {
  Palette palette{};
  for (int i = 0; i < 16; ++i) palette[i] = kBase[i];
  for (int r = 0; r < 15; ++r) {
    const RampAnchors& a = kRamps[r];
    for (int s = 0; s < 16; ++s) {
      // Shade 8 is the joint: eight steps lead up to the middle anchor and seven on to the light
      // one, so both are hit exactly. Grey shade 12 is entry 28, with red 118 + 126 * 4/7 = 190.
      palette[16 * (r + 1) + s] =
          s <= 8 ? mixRgb(a.dark, a.middle, s / 8.0) : mixRgb(a.middle, a.light, (s - 8) / 7.0);
    }
  }
  return palette;
}

uint64_t Rng::next() {
  // Only this addition changes the state; the mixing below works on a copy. Unsigned overflow
  // wraps by definition and is part of the method.
  state_ += 0x9E3779B97F4A7C15ULL;
  uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

int Rng::range(int lo, int hi) {
  // An empty or one-value range uses up no random number, so later draws don't shift.
  if (hi <= lo) return lo;
  const auto span = static_cast<uint64_t>(hi - lo + 1);
  return lo + static_cast<int>(next() % span);
}

uint8_t Tile::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= kSize || y >= kSize) return 0;
  return pixels_[y * kSize + x];
}

void Tile::set(int x, int y, uint8_t c) {
  if (x < 0 || y < 0 || x >= kSize || y >= kSize) return;
  pixels_[y * kSize + x] = c;
}

// The remainder of a negative number is negative in C++, hence the added kSize: -1 becomes 15, and
// 17 becomes 1.
void Tile::wrapAt(int x, int y, uint8_t c) {
  set(((x % kSize) + kSize) % kSize, ((y % kSize) + kSize) % kSize, c);
}

void Tile::rect(int x0, int y0, int x1, int y1, uint8_t c) {
  for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) {
    for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) set(x, y, c);
  }
}

void Tile::box(int x0, int y0, int x1, int y1, uint8_t c) {
  line(x0, y0, x1, y0, c);
  line(x0, y1, x1, y1, c);
  line(x0, y0, x0, y1, c);
  line(x1, y0, x1, y1, c);
}

// Bresenham's line in whole numbers, both ends included. From (0, 0) to (3, 1) it sets (0, 0), (1,
// 0), (2, 1) and (3, 1).
void Tile::line(int x0, int y0, int x1, int y1, uint8_t c) {
  const int dx = std::abs(x1 - x0);
  const int dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  while (true) {
    set(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    // Taken once, before error changes, because both tests need the same value; when both pass,
    // the step is diagonal.
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y0 += sy;
    }
  }
}

// Pixel coordinates are compared with a centre that may be fractional: 7.5, 7.5 is the middle of
// the tile.
void Tile::disc(double cx, double cy, double radius, uint8_t c) {
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const double ddx = x - cx;
      const double ddy = y - cy;
      if (ddx * ddx + ddy * ddy <= radius * radius) set(x, y, c);
    }
  }
}

// The thickness is measured inwards from radius: with radius 6 and thickness 1, distance 6 is
// drawn and distance 5 is not.
void Tile::ring(double cx, double cy, double radius, double thickness, uint8_t c) {
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const double d = std::hypot(x - cx, y - cy);
      if (d <= radius && d > radius - thickness) set(x, y, c);
    }
  }
}

// The face goes down first and the rims over it, each ring closer to the face shade. Face 8 with
// rim 2 gives 11 then 10 at the top, 10 then 9 at the left, 5 then 6 at the bottom, 6 then 7 at
// the right. The corners must come in order, x0 and y0 first.
void Tile::bevel(int x0, int y0, int x1, int y1, Ramp ramp, int face, int rim) {
  rect(x0, y0, x1, y1, colour(ramp, face));
  for (int i = 0; i < rim; ++i) {
    line(x0 + i, y0 + i, x1 - i, y0 + i, colour(ramp, face + 3 - i));
    line(x0 + i, y0 + i, x0 + i, y1 - i, colour(ramp, face + 2 - i));
    line(x0 + i, y1 - i, x1 - i, y1 - i, colour(ramp, face - 3 + i));
    // Starts one pixel lower so that the top rim keeps its right-hand corner.
    line(x1 - i, y0 + i + 1, x1 - i, y1 - i, colour(ramp, face - 2 + i));
  }
}

void Tile::tint(int x0, int y0, int x1, int y1, int delta) {
  for (int y = std::max(0, y0); y <= std::min(kSize - 1, y1); ++y) {
    for (int x = std::max(0, x0); x <= std::min(kSize - 1, x1); ++x) {
      const uint8_t c = at(x, y);
      // Also keeps c / 16 within 1..15, the valid ramps. Shades clamp at the ends, so a tint can't
      // always be undone: 14 raised by 3 is 15, and lowered by 3 again is 12.
      if (!isRampColour(c)) continue;
      set(x, y, colour(static_cast<Ramp>(c / 16), shadeOf(c) + delta));
    }
  }
}

void Tile::paint(std::initializer_list<std::string_view> rows,
                 std::initializer_list<std::pair<char, uint8_t>> legend, int left, int top) {
  int y = top;
  for (std::string_view row : rows) {
    for (size_t i = 0; i < row.size(); ++i) {
      // A character missing from the legend, such as '.', matches nothing and leaves the pixel. If
      // a key is listed twice, the later colour wins.
      for (const auto& [key, c] : legend) {
        if (row[i] == key) set(left + static_cast<int>(i), y, c);
      }
    }
    ++y;
  }
}

void Tile::outlineShapes(uint8_t c) {
  const Tile before = *this;
  // The outermost ring stays as it is, so a symbol keeps colour 0 all round its edge.
  for (int y = 1; y < kSize - 1; ++y) {
    for (int x = 1; x < kSize - 1; ++x) {
      if (before.at(x, y) != 0) continue;
      bool touches = false;
      for (int dy = -1; dy <= 1 && !touches; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const uint8_t n = before.at(x + dx, y + dy);
          // Pixels already in the outline colour don't count as a shape, so a second call with the
          // same colour adds no second ring.
          if (n != 0 && n != c) {
            touches = true;
            break;
          }
        }
      }
      if (touches) set(x, y, c);
    }
  }
}

void Tile::flipHorizontal() {
  for (int y = 0; y < kSize; ++y) {
    std::reverse(pixels_.begin() + y * kSize, pixels_.begin() + (y + 1) * kSize);
  }
}

void Tile::flipVertical() {
  // Half the rows are enough; going through all of them would swap each pair back.
  for (int y = 0; y < kSize / 2; ++y) {
    std::swap_ranges(pixels_.begin() + y * kSize, pixels_.begin() + (y + 1) * kSize,
                     pixels_.begin() + (kSize - 1 - y) * kSize);
  }
}

void Tile::transpose() {
  for (int y = 0; y < kSize; ++y) {
    // Starting right of the diagonal swaps each pair once. Followed by flipHorizontal, this makes
    // a clockwise quarter turn.
    for (int x = y + 1; x < kSize; ++x) std::swap(pixels_[y * kSize + x], pixels_[x * kSize + y]);
  }
}

// Uses up cells * cells random numbers; cells must be at least 1.
std::array<float, 256> tileNoise(Rng& rng, int cells) {
  std::vector<float> grid(static_cast<size_t>(cells) * cells);
  for (float& v : grid) v = static_cast<float>(rng.range(0, 1000)) / 1000.0f;
  std::array<float, 256> out{};
  const float step = static_cast<float>(cells) / Tile::kSize;
  for (int y = 0; y < Tile::kSize; ++y) {
    for (int x = 0; x < Tile::kSize; ++x) {
      // With 4 cells the step is 0.25, so pixel 5 lies at 1.25, a quarter of the way from grid
      // point 1 to 2.
      const float gx = static_cast<float>(x) * step;
      const float gy = static_cast<float>(y) * step;
      const int ix = static_cast<int>(gx);
      const int iy = static_cast<int>(gy);
      const float fx = gx - static_cast<float>(ix);
      const float fy = gy - static_cast<float>(iy);
      const auto g = [&](int cx, int cy) {
        // The wrap makes the edges join: with 4 cells, pixel 15 lies at 3.75 and blends towards
        // point 4, which is point 0 again.
        return grid[static_cast<size_t>((cy % cells) * cells + (cx % cells))];
      };
      // Smoothstep weights keep the blobs round instead of diamond-shaped.
      const float wx = fx * fx * (3 - 2 * fx);
      const float wy = fy * fy * (3 - 2 * fy);
      const float top = g(ix, iy) + (g(ix + 1, iy) - g(ix, iy)) * wx;
      const float bottom = g(ix, iy + 1) + (g(ix + 1, iy + 1) - g(ix, iy + 1)) * wx;
      out[static_cast<size_t>(y * Tile::kSize + x)] = top + (bottom - top) * wy;
    }
  }
  return out;
}

void IndexedImage::set(int x, int y, uint8_t c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  pixels[static_cast<size_t>(y) * width + x] = c;
}

// Unlike Tile::rect, this needs ordered corners; reversed ones draw nothing.
void IndexedImage::rect(int x0, int y0, int x1, int y1, uint8_t c) {
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) set(x, y, c);
  }
}

// Copies colour 0 as well, so the tile's whole square replaces what was there.
void IndexedImage::place(const Tile& tile, int left, int top, int scale) {
  for (int y = 0; y < Tile::kSize * scale; ++y) {
    for (int x = 0; x < Tile::kSize * scale; ++x) {
      set(left + x, top + y, tile.at(x / scale, y / scale));
    }
  }
}

void IndexedImage::text(std::string_view s, int left, int top, uint8_t c, int scale) {
  int x0 = left;
  for (char ch : s) {
    const auto& glyph = glyphFor(static_cast<unsigned char>(ch));
    for (int row = 0; row < 8; ++row) {
      for (int bit = 0; bit < 8; ++bit) {
        // The highest bit is the glyph's leftmost pixel.
        if ((glyph[row] & (0x80 >> bit)) == 0) continue;
        for (int sy = 0; sy < scale; ++sy) {
          for (int sx = 0; sx < scale; ++sx) set(x0 + bit * scale + sx, top + row * scale + sy, c);
        }
      }
    }
    x0 += 8 * scale;
  }
}

}  // namespace brimstack::art
