// The shared screen: pixel drawing, blocks and the text grid, identical for both backends.
#include "platform/screen.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/font8x8.h"
#include "platform/image_block.h"

namespace brimstack {

// Keeps the picture as one palette index per pixel in pixels_, row after row, beside a palette and
// a text cursor counted from 1. Shapes and blocks are clipped to the screen before they are
// written, and text is drawn into the same pixels through the font's glyphs. Drawing calls raise
// changeCount_, while captures and cursor moves leave it alone.
Palette defaultPalette() {
  Palette palette{};
  // A sixteen-colour set in the usual order, so that 0 is black, 7 mid grey and 15 white.
  static constexpr Rgb kBase[16] = {
      {0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
      {170, 0, 0},     {170, 0, 170},   {170, 85, 0},    {128, 128, 128},
      {85, 85, 85},    {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
      {255, 85, 85},   {255, 85, 255},  {255, 255, 85},  {255, 255, 255}};
  for (int i = 0; i < 16; ++i) palette[i] = kBase[i];
  for (int i = 0; i < 24; ++i) {  // grey ramp 16..39
    const auto level = static_cast<uint8_t>(10 + i * 10);
    palette[16 + i] = {level, level, level};
  }
  for (int i = 0; i < 216; ++i) {  // 6 x 6 x 6 colour cube 40..255
    // Red changes slowest and blue fastest, in steps of 51. For i = 100 the digits are 2, 4 and 4,
    // so entry 140 is (102, 204, 204).
    palette[40 + i] = {static_cast<uint8_t>((i / 36) * 51), static_cast<uint8_t>((i / 6 % 6) * 51),
                       static_cast<uint8_t>((i % 6) * 51)};
  }
  return palette;
}

Screen::Screen() : pixels_(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0) { reset(); }

void Screen::reset() {
  // The palette is replaced without raising the count itself; clearScreen does that for both
  // changes.
  palette_ = defaultPalette();
  clearScreen();
}

void Screen::clearScreen() {
  std::fill(pixels_.begin(), pixels_.end(), kBackgroundColour);
  cursorRow_ = 1;
  cursorColumn_ = 1;
  ++changeCount_;
}

void Screen::setPixel(int x, int y, int colour) {
  if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return;
  pixels_[y * kScreenWidth + x] = static_cast<uint8_t>(colour & 0xFF);
  ++changeCount_;
}

void Screen::drawLine(int x1, int y1, int x2, int y2, int colour, LineShape shape) {
  const auto value = static_cast<uint8_t>(colour & 0xFF);
  if (shape == LineShape::FilledBox) {
    const int left = std::max(std::min(x1, x2), 0);
    const int right = std::min(std::max(x1, x2), kScreenWidth - 1);
    const int top = std::max(std::min(y1, y2), 0);
    const int bottom = std::min(std::max(y1, y2), kScreenHeight - 1);
    for (int y = top; y <= bottom; ++y) {
      // A box wholly beside the screen ends up with left beyond right: x from -20 to -5 clips to
      // left 0 and right -5. One above or below it never enters the outer loop.
      if (left <= right) {
        std::fill_n(pixels_.begin() + y * kScreenWidth + left, right - left + 1, value);
      }
    }
    ++changeCount_;
    return;
  }
  // The four sides share their corners, which are written twice with the same value.
  if (shape == LineShape::Box) {
    drawLine(x1, y1, x2, y1, colour, LineShape::Line);
    drawLine(x1, y2, x2, y2, colour, LineShape::Line);
    drawLine(x1, y1, x1, y2, colour, LineShape::Line);
    drawLine(x2, y1, x2, y2, colour, LineShape::Line);
    return;
  }
  // Bresenham over the whole line; points outside the window are skipped, so a long line that
  // leaves the window is drawn exactly where it crosses it.
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int stepX = x1 < x2 ? 1 : -1;
  const int stepY = y1 < y2 ? 1 : -1;
  // dy is held negative, so this one term tracks the drift on both axes. From (0, 0) to (3, 1) it
  // starts at 3 - 1 = 2, and the loop plots (0, 0), (1, 0), (2, 1) and (3, 1).
  int error = dx + dy;
  int x = x1;
  int y = y1;
  for (;;) {
    if (x >= 0 && y >= 0 && x < kScreenWidth && y < kScreenHeight) {
      pixels_[y * kScreenWidth + x] = value;
    }
    if (x == x2 && y == y2) break;
    // Taken once before both tests, since the first one may change error and the second must still
    // judge the old value.
    const int doubled = 2 * error;
    if (doubled >= dy) {
      error += dy;
      x += stepX;
    }
    if (doubled <= dx) {
      error += dx;
      y += stepY;
    }
  }
  ++changeCount_;
}

void Screen::putBlock(int x, int y, std::span<const uint8_t> block, DrawMode mode) {
  const int width = blockWidth(block);
  const int height = blockHeight(block);
  if (width == 0 || height == 0 || !blockFits(block)) return;
  const uint8_t* source = block.data() + kBlockHeaderBytes;
  // For x = -5 the first five columns of the block are skipped, and writing starts at screen
  // column x + firstColumn = 0.
  const int firstColumn = std::max(0, -x);
  const int lastColumn = std::min(width, kScreenWidth - x);  // one past
  const int firstRow = std::max(0, -y);
  const int lastRow = std::min(height, kScreenHeight - y);
  if (firstColumn >= lastColumn || firstRow >= lastRow) return;
  for (int row = firstRow; row < lastRow; ++row) {
    const uint8_t* from = source + row * width + firstColumn;
    uint8_t* to = pixels_.data() + (y + row) * kScreenWidth + x + firstColumn;
    const int count = lastColumn - firstColumn;
    switch (mode) {
      case DrawMode::Opaque:
        std::copy_n(from, count, to);
        break;
      case DrawMode::Transparent:
        for (int i = 0; i < count; ++i) {
          if (from[i] != 0) to[i] = from[i];
        }
        break;
      case DrawMode::Xor:
        // Putting the same block twice at the same place restores what was there.
        for (int i = 0; i < count; ++i) to[i] = static_cast<uint8_t>(to[i] ^ from[i]);
        break;
    }
  }
  ++changeCount_;
}

bool Screen::getBlock(int x1, int y1, int x2, int y2, std::span<uint8_t> block) {
  if (x1 > x2 || y1 > y2) return false;
  // Unlike putBlock, a capture is refused rather than clipped, so a block that was filled always
  // has the full size asked for.
  if (x1 < 0 || y1 < 0 || x2 >= kScreenWidth || y2 >= kScreenHeight) return false;
  const int width = x2 - x1 + 1;
  const int height = y2 - y1 + 1;
  if (static_cast<size_t>(kBlockHeaderBytes) + static_cast<size_t>(width) * height > block.size()) {
    return false;
  }
  writeBlockHeader(block, width, height, kDepthCaptured);
  uint8_t* to = block.data() + kBlockHeaderBytes;
  for (int row = 0; row < height; ++row) {
    std::copy_n(pixels_.data() + (y1 + row) * kScreenWidth + x1, width, to + row * width);
  }
  return true;
}

void Screen::locate(int row, int column) {
  if (row < 1 || row > kTextRows || column < 1 || column > kTextColumns) return;
  cursorRow_ = row;
  cursorColumn_ = column;
}

void Screen::endLine() {
  cursorColumn_ = 1;
  // There is no scrolling: on the last row the cursor only returns to column 1, and further text
  // overwrites that row.
  if (cursorRow_ < kTextRows) ++cursorRow_;
}

void Screen::putCharacter(char c) {
  // The wrap waits for the next character, so the cursor may rest one past the last column. A line
  // filled exactly and then ended with Newline therefore moves down one row, not two.
  if (cursorColumn_ > kTextColumns) endLine();
  const auto& glyph = glyphFor(static_cast<unsigned char>(c));
  const int left = 8 * (cursorColumn_ - 1);
  const int top = 8 * (cursorRow_ - 1);
  for (int row = 0; row < 8; ++row) {
    uint8_t* to = pixels_.data() + (top + row) * kScreenWidth + left;
    for (int column = 0; column < 8; ++column) {
      // Both colours are written, so a character fully replaces what its 8 x 8 cell held. Bit 0x80
      // is the leftmost pixel.
      to[column] = (glyph[row] & (0x80 >> column)) ? kTextColour : kBackgroundColour;
    }
  }
  ++cursorColumn_;
}

void Screen::printText(std::string_view text, Ending ending) {
  for (char c : text) putCharacter(c);
  switch (ending) {
    case Ending::None:
      break;
    case Ending::Newline:
      endLine();
      break;
    // From column 1 and from column kZoneWidth alike, the next zone starts at kZoneWidth + 1; the
    // first prints a whole zone of spaces, the second just one.
    case Ending::NextZone: {
      // Spaces up to the first zone start strictly right of the cursor: always at least one.
      const int nextZone = kZoneWidth * ((cursorColumn_ + kZoneWidth - 1) / kZoneWidth) + 1;
      // With no zone left on this row, the cursor moves to the next line and no spaces are
      // printed.
      if (nextZone > kTextColumns) {
        endLine();
        break;
      }
      while (cursorColumn_ < nextZone) putCharacter(' ');
      break;
    }
  }
  ++changeCount_;
}

void Screen::printNumber(int value, Ending ending) {
  const std::string digits = std::to_string(value);
  // The leading space stands where a minus sign would, so 7 and -7 take the same width.
  printText(value < 0 ? digits : " " + digits, ending);
}

}  // namespace brimstack
