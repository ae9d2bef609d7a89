// Lays the cut tile sheet out as a labelled grid on a canvas of palette indices.
#include "level_tool/tile_sheet_picture.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "drawing/screen_layout.h"
#include "level/tile_catalogue.h"
#include "platform/font8x8.h"
#include "platform/image_block.h"

namespace brimstack {

namespace {

// Turns a tile atlas and its palette into one picture of palette indices, every tile doubled in
// size with its number beneath. The row helpers decide where heading bands fall, and
// drawTileSheetPicture uses them both to size the canvas and to place each row, so the two must
// agree. Colours are first matched to palette entries, then a Canvas is painted back to front and
// finally gives its picture away. tileDrawnByNumber only chooses the colour of a number.
constexpr int kScale = 2;
constexpr int kTilePixels = kTileSize * kScale;
constexpr int kColumnPitch = kTilePixels + 4;
constexpr int kLabelHeight = 10;
constexpr int kRowPitch = kTilePixels + kLabelHeight + 4;
constexpr int kMargin = 6;
constexpr int kTitleHeight = 30;
constexpr int kBandHeight = 14;
constexpr int kGlyphSize = 8;

// The division drops a remainder, so each real tile gets a place only while kRealTiles is a
// multiple of selectorColumns.
constexpr int kRows = kRealTiles / layout::selectorColumns;
// The Monster Selector starts a sheet row of its own, so its band starts at a row too.
static_assert(kFirstMonsterTile % layout::selectorColumns == 0);
constexpr int kMonsterRow = kFirstMonsterTile / layout::selectorColumns;

// Bands above a row's band: one per Tiles Selector page of rows, then the Monster Selector's.
int bandsBefore(int row) {
  if (row < kMonsterRow) return row / layout::tileSelectorRows;
  // Counts a part-filled last page as a whole band: with 10 rows to a page and the monsters at row
  // 25, 24 / 10 + 1 gives 3 bands above theirs.
  return (kMonsterRow - 1) / layout::tileSelectorRows + 1;
}

bool startsBand(int row) { return row % layout::tileSelectorRows == 0 || row == kMonsterRow; }

// The palette entry nearest to a colour, so that the picture's lines and text read on any sheet.
uint8_t nearest(const Palette& palette, Rgb want) {
  int best = 0;
  // -1 marks that nothing has been compared yet, so entry 0 is taken whatever its distance. On a
  // tie the lower index stays, and an empty palette gives 0.
  int bestDistance = -1;
  for (int i = 0; i < static_cast<int>(palette.size()); ++i) {
    const int dr = palette[i].red - want.red;
    const int dg = palette[i].green - want.green;
    const int db = palette[i].blue - want.blue;
    const int distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return static_cast<uint8_t>(best);
}

class Canvas {
 public:
  Canvas(int width, int height, uint8_t background) {
    picture_.width = width;
    picture_.height = height;
    picture_.pixels.assign(static_cast<size_t>(width) * height, background);
  }

  void set(int x, int y, uint8_t c) {
    // Clips here, so fill, text and tile may run over the canvas edge without writing outside
    // pixels.
    if (x < 0 || y < 0 || x >= picture_.width || y >= picture_.height) return;
    picture_.pixels[static_cast<size_t>(y) * picture_.width + x] = c;
  }
  // Both corners are included: x0 = 5 and x1 = 7 paint three columns.
  void fill(int x0, int y0, int x1, int y1, uint8_t c) {
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) set(x, y, c);
    }
  }
  // The editor's own font, glyph pixels only.
  void text(std::string_view s, int left, int top, uint8_t c) {
    for (size_t i = 0; i < s.size(); ++i) {
      const auto& rows = glyphFor(static_cast<unsigned char>(s[i]));
      for (int y = 0; y < kGlyphSize; ++y) {
        for (int x = 0; x < kGlyphSize; ++x) {
          // Bit 7 is the leftmost pixel of a glyph row. Clear bits paint nothing, so what lies
          // beneath shows through.
          if (rows[y] & (0x80 >> x)) set(left + static_cast<int>(i) * kGlyphSize + x, top + y, c);
        }
      }
    }
  }
  // A 16 x 16 tile image, each pixel kScale x kScale.
  void tile(std::span<const uint8_t> block, int left, int top) {
    // A block too short to hold an image leaves the canvas untouched, so that cell stays a plain
    // square of the edge colour.
    if (block.size() < static_cast<size_t>(kTileImageBytes)) return;
    for (int y = 0; y < kTilePixels; ++y) {
      // Dividing by kScale repeats each source pixel: x = 5, y = 3 reads column 2 of row 1, which
      // is byte 18 after the block header.
      for (int x = 0; x < kTilePixels; ++x) {
        set(left + x, top + y, block[kBlockHeaderBytes + (y / kScale) * kTileSize + x / kScale]);
      }
    }
  }

  // Moves the pixels out while width and height remain, so nothing may be drawn on the canvas
  // afterwards.
  LevelPicture take() { return std::move(picture_); }

 private:
  LevelPicture picture_;
};

}  // namespace

bool tileDrawnByNumber(int n) {
  using F = FramePieces;
  switch (n) {
    case F::topLeft:
    case F::top:
    case F::topRight:
    case F::left:
    case F::right:
    case F::bottomLeft:
    case F::bottom:
    case F::bottomRight:
    case kBorderTile:
    case kCopyCornerMarker1:
    case kCopyCornerMarker2:
      return true;
    default:
      break;
  }
  // The Monster Selector, and the object symbols below it that no selector offers.
  if (n >= kFirstMonsterTile) return true;
  return std::any_of(std::begin(kObjectSymbols), std::end(kObjectSymbols),
                     [n](const ObjectSymbol& symbol) { return symbol.tile == n; });
}

LevelPicture drawTileSheetPicture(const TileAtlas& atlas, const Palette& palette) {
  // The picture stores indices, so it shows these colours only with the same palette. Two of them
  // may share an entry when the palette has few close matches.
  const uint8_t background = nearest(palette, {53, 53, 58});
  const uint8_t tileEdge = nearest(palette, {92, 92, 98});
  const uint8_t label = nearest(palette, {208, 208, 213});
  const uint8_t namedLabel = nearest(palette, {240, 221, 146});
  const uint8_t bandText = nearest(palette, {137, 213, 217});
  const uint8_t title = nearest(palette, {255, 255, 255});

  const int width = kMargin * 2 + layout::selectorColumns * kColumnPitch;
  const int height =
      kTitleHeight + (bandsBefore(kRows - 1) + 1) * kBandHeight + kRows * kRowPitch + kMargin;
  Canvas out(width, height, background);
  out.text("Brimstack tile sheet: 16 x 16 tiles, shown twice their size", kMargin, 4, title);
  out.text("gold numbers: tiles the editor draws by number", kMargin, 16, namedLabel);

  for (int row = 0; row < kRows; ++row) {
    // The + 1 makes room for the band the row itself belongs to: row 0 starts at 30 + 14 = 44,
    // with its band at 30.
    const int top = kTitleHeight + (bandsBefore(row) + 1) * kBandHeight + row * kRowPitch;
    if (startsBand(row)) {
      const int first = row * layout::selectorColumns;
      const bool monsters = row >= kMonsterRow;
      // The last page before the monsters may be short, so its range is cut at kFirstMonsterTile;
      // the - 1 turns the end into the last tile shown.
      const int last = monsters
                           ? kRealTiles - 1
                           : std::min(first + layout::tileSelectorTiles, kFirstMonsterTile) - 1;
      const std::string range = std::to_string(first) + ".." + std::to_string(last);
      const int bandTop = top - kBandHeight;
      out.fill(kMargin, bandTop + 10, width - kMargin - 1, bandTop + 10, bandText);
      out.text(monsters ? "Monster Selector tiles " + range : "tiles " + range, kMargin,
               bandTop + 1, bandText);
    }
    for (int column = 0; column < layout::selectorColumns; ++column) {
      const int n = row * layout::selectorColumns + column;
      const int left = kMargin + column * kColumnPitch + 2;
      // Must come before the tile, which covers all but a one-pixel frame of this square.
      out.fill(left - 1, top - 1, left + kTilePixels, top + kTilePixels, tileEdge);
      out.tile(tileImage(atlas, n), left, top);
      const std::string number = std::to_string(n);
      // Centres the number under its tile: three digits take 24 of the 32 pixels, so the text
      // starts 4 pixels in.
      const int labelLeft = left + (kTilePixels - kGlyphSize * static_cast<int>(number.size())) / 2;
      out.text(number, labelLeft, top + kTilePixels + 2, tileDrawnByNumber(n) ? namedLabel : label);
    }
  }
  return out.take();
}

}  // namespace brimstack
