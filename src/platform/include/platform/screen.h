// The one screen both backends share: the 800 x 600 frame of palette indices, the 256-entry
// palette and the 8 x 8 text grid with its cursor. Every pixel the editor draws goes through here,
// so a headless test sees exactly the pixels a user sees; backends only present the frame.
#ifndef BRIMSTACK_PLATFORM_SCREEN_H
#define BRIMSTACK_PLATFORM_SCREEN_H

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace brimstack {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
constexpr int kTextColumns = 100;  // text grid columns, counted from 1
constexpr int kTextRows = 75;      // text grid rows, counted from 1
constexpr int kZoneWidth = 14;     // print zones start at columns 1, 15, 29, ...
constexpr uint8_t kBackgroundColour = 0;
constexpr uint8_t kTextColour = 15;

struct Rgb {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  bool operator==(const Rgb&) const = default;
};
using Palette = std::array<Rgb, 256>;

// Our default palette: 0 black, 1..15 a sixteen-colour set (7 mid grey, 15 white), then a grey
// ramp and a colour cube. Bitmaps loaded at start-up replace entries of it.
Palette defaultPalette();

enum class DrawMode { Opaque, Transparent, Xor };

// One cell drawn by Screen::putTiles: a block drawn opaque, and which of the call's list of
// overlays is drawn transparent over it, counted from 1. 0, a number past the list's end, or an
// empty block in the list is no overlay; so a cell made with its tile alone has none, and so
// does a cell of a fresh array, which is all zeros.
struct TileCell {
  std::span<const uint8_t> tile;
  uint8_t overlay = 0;
};

// The vectors putTiles may use; defined, with the entry that chooses them, in screen_paths.h.
enum class TileVectors : int;

enum class LineShape { Line = 0, Box = 1, FilledBox = 2 };
enum class Ending { None, Newline, NextZone };

class Screen {
 public:
  Screen();

  // Back to the state openScreen leaves: colour 0 everywhere, the default palette, cursor at 1, 1.
  void reset();

  // Fills the frame with colour 0 and puts the text cursor at row 1, column 1.
  void clearScreen();
  // One pixel; colours are taken modulo 256, pixels outside the window are ignored.
  void setPixel(int x, int y, int colour);
  // A line (both ends included), a box outline or a filled box, clipped to the window.
  void drawLine(int x1, int y1, int x2, int y2, int colour, LineShape shape);
  // Draws a block with its top-left pixel at (x, y), clipped; an empty block, or a span too short
  // for the size its header claims, draws nothing.
  void putBlock(int x, int y, std::span<const uint8_t> block, DrawMode mode);
  // Draws cells in rows of `columns`, cell i at (x + 16 (i % columns), y + 16 (i / columns)): the
  // same pixels as a putBlock of its tile opaque and then of its overlay transparent, cell by
  // cell. The cells of a map share a few overlays (the symbols and the door), so they come as one
  // list, checked once. A row of whole 16 x 16 tiles inside the window is blended in registers
  // and each pixel stored once; the map view and the level tool's render draw this way.
  void putTiles(int x, int y, int columns, std::span<const TileCell> cells,
                std::span<const std::span<const uint8_t>> overlays = {});
  // Copies the rectangle with these corners (both included) into the block with depth code 1.
  // Writes nothing and returns false unless the whole rectangle lies inside the window and the
  // block fits the span.
  bool getBlock(int x1, int y1, int x2, int y2, std::span<uint8_t> block);

  // Text on the 100 x 75 grid. A row or column outside the grid leaves the cursor where it was.
  void locate(int row, int column);
  // Prints text at the cursor; each character paints its whole 8 x 8 cell in colours 15 and 0.
  // Past column 100 the text goes on at column 1 of the next row; the cursor never leaves row 75.
  void printText(std::string_view text, Ending ending);
  // A number in decimal: a leading space when not negative, a minus sign when negative.
  void printNumber(int value, Ending ending);
  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }

  // The frame for presenting and for tests.
  uint8_t pixel(int x, int y) const { return pixels_[y * kScreenWidth + x]; }
  std::span<const uint8_t> pixels() const { return pixels_; }
  Palette& palette() { return palette_; }
  const Palette& palette() const { return palette_; }
  // Rises with every change of pixels or palette (text that prints what is already there does
  // not count); a backend presents when it differs from the value it last showed.
  uint64_t changeCount() const { return changeCount_; }
  void notePaletteChanged() { ++changeCount_; }

 private:
  friend void putTilesBy(Screen& screen, TileVectors vectors, int x, int y, int columns,
                         std::span<const TileCell> cells,
                         std::span<const std::span<const uint8_t>> overlays);
  void putTilesWith(TileVectors vectors, int x, int y, int columns, std::span<const TileCell> cells,
                    std::span<const std::span<const uint8_t>> overlays);
  // True when the character changed a pixel of its cell.
  bool putCharacter(char c);
  void endLine();

  std::vector<uint8_t> pixels_;
  Palette palette_;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  uint64_t changeCount_ = 0;
};

}  // namespace brimstack

#endif
