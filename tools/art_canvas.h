// The drawing kit of our resource art: the shared 256-colour palette laid out as colour ramps, a
// seeded generator, 16 x 16 tile canvases and whole indexed pictures.
#ifndef BRIMSTACK_TOOLS_ART_CANVAS_H
#define BRIMSTACK_TOOLS_ART_CANVAS_H

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/screen.h"

namespace brimstack::art {

// Entries 0..15 are a base set (0 black, 7 mid grey, 15 white, 9 and 10 the bright blue and
// green of the copy-corner markers). Entries 16..255 are fifteen ramps of sixteen shades, darkest
// first, so that colour(ramp, shade) = ramp * 16 + shade: XORing a pixel with a base colour
// changes only its shade, which is what keeps XORed markers readable over any tile.
enum Ramp : uint8_t {
  Grey = 1,
  Brown,   // wood
  Green,   // grass, leaves
  Blue,    // water, day sky
  Fire,    // red through orange to yellow
  Gold,
  Purple,
  Teal,    // ice, crystal
  Sand,
  Night,   // the dark sky
  Slate,   // blue-grey stone, the frame
  Moss,
  Rust,    // brick red, copper
  Pink,
  Soil,    // earth
};

constexpr uint8_t kBlack = 0;
constexpr uint8_t kMidGrey = 7;
constexpr uint8_t kWhite = 15;
constexpr uint8_t kMarkerGreen = 10;
constexpr uint8_t kMarkerBlue = 9;

constexpr uint8_t colour(Ramp ramp, int shade) {
  const int clamped = shade < 0 ? 0 : (shade > 15 ? 15 : shade);
  return static_cast<uint8_t>(ramp * 16 + clamped);
}
constexpr int shadeOf(uint8_t c) { return c & 15; }
constexpr bool isRampColour(uint8_t c) { return c >= 16; }

// The one palette of all four bitmaps.
Palette resourcePalette();

// splitmix64: the same numbers on every machine for the same seed.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t next();
  // A number from lo to hi, both included.
  int range(int lo, int hi);
  bool chance(int percent) { return range(0, 99) < percent; }

 private:
  uint64_t state_;
};

class Tile {
 public:
  static constexpr int kSize = 16;

  uint8_t at(int x, int y) const;  // 0 outside the tile
  // Writes inside the tile only; wrapAt writes at the coordinates taken modulo 16, for textures
  // that must join with copies of themselves.
  void set(int x, int y, uint8_t c);
  void wrapAt(int x, int y, uint8_t c);
  void fill(uint8_t c) { pixels_.fill(c); }
  void rect(int x0, int y0, int x1, int y1, uint8_t c);  // filled, corners included
  void box(int x0, int y0, int x1, int y1, uint8_t c);   // outline
  void line(int x0, int y0, int x1, int y1, uint8_t c);
  void disc(double cx, double cy, double radius, uint8_t c);
  void ring(double cx, double cy, double radius, double thickness, uint8_t c);
  // A raised block: face shade with lit top and left rims, shaded bottom and right rims.
  void bevel(int x0, int y0, int x1, int y1, Ramp ramp, int face, int rim = 1);
  // Shifts the shade of ramp pixels in the rectangle; base-set pixels stay as they are.
  void tint(int x0, int y0, int x1, int y1, int delta);
  // Draws text rows over the tile: '.' leaves the pixel, other characters take their colour from
  // the legend. Rows may be shorter than the tile.
  void paint(std::initializer_list<std::string_view> rows,
             std::initializer_list<std::pair<char, uint8_t>> legend, int left = 0, int top = 0);
  // Any pixel of colour 0 that touches a drawn pixel (8 ways) becomes the outline colour; the
  // tile's outermost ring is left alone.
  void outlineShapes(uint8_t c);
  void flipHorizontal();
  void flipVertical();
  void transpose();

  const std::array<uint8_t, 256>& pixels() const { return pixels_; }

 private:
  std::array<uint8_t, 256> pixels_{};
};

// Smooth noise in 0..1 that joins seamlessly at the tile's edges: random values on a grid of
// cells x cells points, wrapped and interpolated.
std::array<float, 256> tileNoise(Rng& rng, int cells);

// A whole indexed picture, top row first.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;

  IndexedImage() = default;
  IndexedImage(int w, int h, uint8_t fillColour = 0)
      : width(w), height(h), pixels(static_cast<size_t>(w) * h, fillColour) {}
  uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  void set(int x, int y, uint8_t c);  // ignores pixels outside
  void rect(int x0, int y0, int x1, int y1, uint8_t c);
  void place(const Tile& tile, int left, int top, int scale = 1);
  // Text in the editor's own 8 x 8 font, glyph pixels only.
  void text(std::string_view s, int left, int top, uint8_t c, int scale = 1);
};

}  // namespace brimstack::art

#endif
