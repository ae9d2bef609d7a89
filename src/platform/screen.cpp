// The shared screen: pixel drawing, blocks and the text grid, identical for both backends.
#include "platform/screen.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/font8x8.h"
#include "platform/image_block.h"
#include "screen_paths.h"

#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define BRIMSTACK_SCREEN_AVX2 1
#endif

namespace brimstack {

Palette defaultPalette() {
  Palette palette{};
  // A sixteen-colour set in the usual order, so that 0 is black, 7 mid grey and 15 white.
  static constexpr Rgb kBase[16] = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                                    {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {128, 128, 128},
                                    {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                                    {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
  for (int i = 0; i < 16; ++i) palette[i] = kBase[i];
  for (int i = 0; i < 24; ++i) {  // grey ramp 16..39
    const auto level = static_cast<uint8_t>(10 + i * 10);
    palette[16 + i] = {level, level, level};
  }
  for (int i = 0; i < 216; ++i) {  // 6 x 6 x 6 colour cube 40..255
    palette[40 + i] = {static_cast<uint8_t>((i / 36) * 51), static_cast<uint8_t>((i / 6 % 6) * 51),
                       static_cast<uint8_t>((i % 6) * 51)};
  }
  return palette;
}

Screen::Screen() : pixels_(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0) { reset(); }

void Screen::reset() {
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
      if (left <= right) {
        std::fill_n(pixels_.begin() + y * kScreenWidth + left, right - left + 1, value);
      }
    }
    ++changeCount_;
    return;
  }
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
  int error = dx + dy;
  int x = x1;
  int y = y1;
  for (;;) {
    if (x >= 0 && y >= 0 && x < kScreenWidth && y < kScreenHeight) {
      pixels_[y * kScreenWidth + x] = value;
    }
    if (x == x2 && y == y2) break;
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

namespace {

// Block rows are drawn a tile row (16 pixels) at a time through local copies, which the compiler
// turns into one vector load, compare and blend each, instead of a call or a branch per pixel;
// the pixels left over go one by one. Every map redraw puts about a thousand tiles.
constexpr int kChunk = 16;

template <DrawMode mode>
void drawChunk(const uint8_t* from, uint8_t* to) {
  uint8_t over[kChunk];
  std::memcpy(over, from, kChunk);
  if constexpr (mode == DrawMode::Opaque) {
    std::memcpy(to, over, kChunk);
  } else {
    uint8_t under[kChunk];
    std::memcpy(under, to, kChunk);
    for (int i = 0; i < kChunk; ++i) {
      if constexpr (mode == DrawMode::Transparent) {
        under[i] = over[i] != 0 ? over[i] : under[i];
      } else {
        under[i] = static_cast<uint8_t>(under[i] ^ over[i]);
      }
    }
    std::memcpy(to, under, kChunk);
  }
}

template <DrawMode mode>
void drawPixel(uint8_t from, uint8_t& to) {
  if constexpr (mode == DrawMode::Opaque) {
    to = from;
  } else if constexpr (mode == DrawMode::Transparent) {
    if (from != 0) to = from;
  } else {
    to = static_cast<uint8_t>(to ^ from);
  }
}

template <DrawMode mode>
void drawRows(const uint8_t* from, int fromPitch, uint8_t* to, int rows, int count) {
  if (count == kChunk) {  // a whole tile row: no loop over chunks, no leftovers
    for (int row = 0; row < rows; ++row) {
      drawChunk<mode>(from, to);
      from += fromPitch;
      to += kScreenWidth;
    }
    return;
  }
  for (int row = 0; row < rows; ++row) {
    int i = 0;
    for (; i + kChunk <= count; i += kChunk) drawChunk<mode>(from + i, to + i);
    for (; i < count; ++i) drawPixel<mode>(from[i], to[i]);
    from += fromPitch;
    to += kScreenWidth;
  }
}

// A whole tile inside the window, the map view's and the selectors' every cell: sixteen rows of
// one chunk each, unrolled, with no clipping to work out.
template <DrawMode mode>
void drawWholeTile(const uint8_t* from, uint8_t* to) {
  for (int row = 0; row < kChunk; ++row) {
    drawChunk<mode>(from + row * kChunk, to + row * kScreenWidth);
  }
}

// True when the block is a whole 16 x 16 tile whose pixels are all in the span.
inline bool isWholeTile(std::span<const uint8_t> block) {
  return block.size() >= size_t{kBlockHeaderBytes} + kChunk * kChunk &&
         blockWidth(block) == kChunk && blockHeight(block) == kChunk;
}

// The overlay of a cell that has none: every pixel transparent, so that every cell of a row is
// blended the same way, without a branch.
constexpr std::array<uint8_t, kChunk * kChunk> kClearTile{};

// A row is drawn this many cells at a time: more than the window is wide (the map view's rows
// have 22 with the frame).
constexpr size_t kRowBatch = 64;

// A tile drawn opaque with a second one transparent over it, row by row: each row is blended
// in registers and stored once instead of stored, read back and stored again.
inline void drawTileUnderOverlay(const uint8_t* base, const uint8_t* overlay, uint8_t* to) {
  for (int row = 0; row < kChunk; ++row) {
    uint8_t under[kChunk];
    uint8_t over[kChunk];
    std::memcpy(under, base + row * kChunk, kChunk);
    std::memcpy(over, overlay + row * kChunk, kChunk);
    // Where the overlay is 0 the tile shows through; elsewhere the overlay's pixel is taken.
    for (int i = 0; i < kChunk; ++i) {
      under[i] = static_cast<uint8_t>((over[i] == 0 ? under[i] : 0) | over[i]);
    }
    std::memcpy(to + row * kScreenWidth, under, kChunk);
  }
}

// The row's cells one after the other.
void drawTileRow(const uint8_t* const* tiles, const uint8_t* const* overlays, int count,
                 uint8_t* to) {
  for (int i = 0; i < count; ++i) drawTileUnderOverlay(tiles[i], overlays[i], to + kChunk * i);
}

#if BRIMSTACK_SCREEN_AVX2
// The same on machines with AVX2 (asked once, at run time). What bounds a redraw is its stores,
// and stores along a pixel row go at about twice the speed of stores down a column of tiles; so
// the row is drawn two pixel rows at a time, left to right. Two pixel rows of a tile lie side by
// side in its image and are blended in one 32-byte vector; two neighbouring cells' vectors are
// then regrouped into one 32-byte store for each pixel row.
bool haveWideVectors() {
  static const bool have = __builtin_cpu_supports("avx2") != 0;
  return have;
}

__attribute__((target("avx2"))) inline __m256i blendTwoRows(const uint8_t* base,
                                                            const uint8_t* overlay) {
  const __m256i under = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base));
  const __m256i over = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(overlay));
  return _mm256_blendv_epi8(over, under, _mm256_cmpeq_epi8(over, _mm256_setzero_si256()));
}

__attribute__((target("avx2"))) void drawTileRowWide(const uint8_t* const* tiles,
                                                     const uint8_t* const* overlays, int count,
                                                     uint8_t* to) {
  for (int row = 0; row < kChunk; row += 2) {
    uint8_t* upper = to + row * kScreenWidth;
    uint8_t* lower = upper + kScreenWidth;
    const int within = row * kChunk;  // where the two rows start in a tile's pixels
    int i = 0;
    for (; i + 2 <= count; i += 2) {
      const __m256i left = blendTwoRows(tiles[i] + within, overlays[i] + within);
      const __m256i right = blendTwoRows(tiles[i + 1] + within, overlays[i + 1] + within);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(upper + kChunk * i),
                          _mm256_permute2x128_si256(left, right, 0x20));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(lower + kChunk * i),
                          _mm256_permute2x128_si256(left, right, 0x31));
    }
    if (i < count) {  // an odd cell at the end
      const __m256i last = blendTwoRows(tiles[i] + within, overlays[i] + within);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(upper + kChunk * i),
                       _mm256_castsi256_si128(last));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(lower + kChunk * i),
                       _mm256_extracti128_si256(last, 1));
    }
  }
}
#endif

}  // namespace

void Screen::putTiles(int x, int y, int columns, std::span<const TileCell> cells,
                      std::span<const std::span<const uint8_t>> overlays) {
  putTilesWith(TileVectors::Widest, x, y, columns, cells, overlays);
}

void putTilesBy(Screen& screen, TileVectors vectors, int x, int y, int columns,
                std::span<const TileCell> cells,
                std::span<const std::span<const uint8_t>> overlays) {
  screen.putTilesWith(vectors, x, y, columns, cells, overlays);
}

void Screen::putTilesWith(TileVectors vectors, int x, int y, int columns,
                          std::span<const TileCell> cells,
                          std::span<const std::span<const uint8_t>> overlays) {
  if (columns <= 0 || cells.empty()) return;
  // The overlays' pixels by number, checked once: 0 and every number past the list take the
  // clear tile.
  constexpr size_t kMostOverlays = 254;
  const size_t overlayCount = std::min(overlays.size(), kMostOverlays);
  std::array<const uint8_t*, kMostOverlays + 2> overlayPixels;
  overlayPixels[0] = kClearTile.data();
  bool overlaysWhole = true;
  for (size_t k = 0; k < overlayCount; ++k) {
    const bool overlayWhole = isWholeTile(overlays[k]);
    overlaysWhole &= overlayWhole || overlays[k].empty();
    overlayPixels[k + 1] =
        overlayWhole ? overlays[k].data() + kBlockHeaderBytes : kClearTile.data();
  }
  overlayPixels[overlayCount + 1] = kClearTile.data();
  const auto hasOverlay = [&](const TileCell& cell) {
    return cell.overlay >= 1 && cell.overlay <= overlayCount;
  };

  // One row, or a part of one of at most kRowBatch cells, from (left, top).
  const auto drawRow = [&](int left, int top, std::span<const TileCell> row) {
    const int count = static_cast<int>(row.size());
    bool whole = overlaysWhole && left >= 0 && top >= 0 && left <= kScreenWidth - kChunk * count &&
                 top <= kScreenHeight - kChunk;
    const uint8_t* tiles[kRowBatch];
    const uint8_t* overlaid[kRowBatch];
    // Every cell is checked, without stopping at the first that fails: a row is nearly always
    // whole, and a loop without an exit runs faster.
    for (int i = 0; i < count; ++i) {
      const TileCell& cell = row[static_cast<size_t>(i)];
      const bool tileWhole = isWholeTile(cell.tile);
      whole &= tileWhole;
      tiles[i] = tileWhole ? cell.tile.data() + kBlockHeaderBytes : kClearTile.data();
      overlaid[i] = overlayPixels[std::min(size_t{cell.overlay}, overlayCount + 1)];
    }
    if (!whole) {  // clipped, or blocks of other sizes: block by block
      for (int i = 0; i < count; ++i) {
        const TileCell& cell = row[static_cast<size_t>(i)];
        putBlock(left + kChunk * i, top, cell.tile, DrawMode::Opaque);
        if (hasOverlay(cell)) {
          putBlock(left + kChunk * i, top, overlays[cell.overlay - 1u], DrawMode::Transparent);
        }
      }
      return;
    }
    uint8_t* to = pixels_.data() + top * kScreenWidth + left;
#if BRIMSTACK_SCREEN_AVX2
    if (vectors == TileVectors::Widest && haveWideVectors()) {
      drawTileRowWide(tiles, overlaid, count, to);
    } else {
      drawTileRow(tiles, overlaid, count, to);
    }
#else
    static_cast<void>(vectors);
    drawTileRow(tiles, overlaid, count, to);
#endif
    ++changeCount_;
  };

  const auto width = static_cast<size_t>(columns);
  for (size_t first = 0; first < cells.size(); first += width) {
    const std::span<const TileCell> row =
        cells.subspan(first, std::min(width, cells.size() - first));
    const int top = y + kChunk * static_cast<int>(first / width);
    for (size_t from = 0; from < row.size(); from += kRowBatch) {
      drawRow(x + kChunk * static_cast<int>(from), top,
              row.subspan(from, std::min(kRowBatch, row.size() - from)));
    }
  }
}

void Screen::putBlock(int x, int y, std::span<const uint8_t> block, DrawMode mode) {
  const int width = blockWidth(block);
  const int height = blockHeight(block);
  if (width == 0 || height == 0 || !blockFits(block)) return;
  const uint8_t* source = block.data() + kBlockHeaderBytes;
  if (width == kChunk && height == kChunk && x >= 0 && y >= 0 && x <= kScreenWidth - kChunk &&
      y <= kScreenHeight - kChunk) {
    uint8_t* to = pixels_.data() + y * kScreenWidth + x;
    switch (mode) {
      case DrawMode::Opaque:
        drawWholeTile<DrawMode::Opaque>(source, to);
        break;
      case DrawMode::Transparent:
        drawWholeTile<DrawMode::Transparent>(source, to);
        break;
      case DrawMode::Xor:
        drawWholeTile<DrawMode::Xor>(source, to);
        break;
    }
    ++changeCount_;
    return;
  }
  const int firstColumn = std::max(0, -x);
  const int lastColumn = std::min(width, kScreenWidth - x);  // one past
  const int firstRow = std::max(0, -y);
  const int lastRow = std::min(height, kScreenHeight - y);
  if (firstColumn >= lastColumn || firstRow >= lastRow) return;
  const uint8_t* from = source + firstRow * width + firstColumn;
  uint8_t* to = pixels_.data() + (y + firstRow) * kScreenWidth + x + firstColumn;
  const int rows = lastRow - firstRow;
  const int count = lastColumn - firstColumn;
  switch (mode) {
    case DrawMode::Opaque:
      drawRows<DrawMode::Opaque>(from, width, to, rows, count);
      break;
    case DrawMode::Transparent:
      drawRows<DrawMode::Transparent>(from, width, to, rows, count);
      break;
    case DrawMode::Xor:
      drawRows<DrawMode::Xor>(from, width, to, rows, count);
      break;
  }
  ++changeCount_;
}

bool Screen::getBlock(int x1, int y1, int x2, int y2, std::span<uint8_t> block) {
  if (x1 > x2 || y1 > y2) return false;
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
  if (cursorRow_ < kTextRows) ++cursorRow_;
}

namespace {

// The eight pixels of a glyph row for each of the 256 bit patterns (bit 7 the leftmost pixel), so
// that a character row is one load, one compare and at most one store.
using GlyphRow = std::array<uint8_t, 8>;
constexpr std::array<GlyphRow, 256> kGlyphRows = [] {
  std::array<GlyphRow, 256> rows{};
  for (int bits = 0; bits < 256; ++bits) {
    for (int column = 0; column < 8; ++column) {
      rows[bits][column] = (bits & (0x80 >> column)) ? kTextColour : kBackgroundColour;
    }
  }
  return rows;
}();

}  // namespace

bool Screen::putCharacter(char c) {
  if (cursorColumn_ > kTextColumns) endLine();
  const auto& glyph = glyphFor(static_cast<unsigned char>(c));
  const int left = 8 * (cursorColumn_ - 1);
  const int top = 8 * (cursorRow_ - 1);
  bool changed = false;
  for (int row = 0; row < 8; ++row) {
    const GlyphRow& cells = kGlyphRows[glyph[row]];
    uint8_t* to = pixels_.data() + (top + row) * kScreenWidth + left;
    if (std::memcmp(to, cells.data(), cells.size()) != 0) {
      std::memcpy(to, cells.data(), cells.size());
      changed = true;
    }
  }
  ++cursorColumn_;
  return changed;
}

void Screen::printText(std::string_view text, Ending ending) {
  // The status panel reprints the same text in every idle poll; only text that changes pixels
  // counts as a change, so that an idle window is not presented again and again.
  bool changed = false;
  for (char c : text) changed = putCharacter(c) || changed;
  switch (ending) {
    case Ending::None:
      break;
    case Ending::Newline:
      endLine();
      break;
    case Ending::NextZone: {
      // Spaces up to the first zone start strictly right of the cursor: always at least one.
      const int nextZone = kZoneWidth * ((cursorColumn_ + kZoneWidth - 1) / kZoneWidth) + 1;
      if (nextZone > kTextColumns) {
        endLine();
        break;
      }
      while (cursorColumn_ < nextZone) changed = putCharacter(' ') || changed;
      break;
    }
  }
  if (changed) ++changeCount_;
}

void Screen::printNumber(int value, Ending ending) {
  const std::string digits = std::to_string(value);
  printText(value < 0 ? digits : " " + digits, ending);
}

}  // namespace brimstack
