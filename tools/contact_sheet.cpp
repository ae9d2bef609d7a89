// Lays the tile sheet out as a labelled grid, one band per page of the Tiles Selector.
#include "tools/contact_sheet.h"

#include <algorithm>
#include <string>

#include "tools/symbol_art.h"

namespace brimstack::art {

namespace {

// Computes a fixed grid from these sizes, then copies every tile, doubled, into its cell and
// prints its number below. The vertical position of a row is the title, the caption bands up to
// and including its own, and the rows above it. bandsBefore supplies that band count for both the
// picture height and the row positions, so it must agree with the test that decides where a
// caption is drawn.
constexpr int kScale = 2;
constexpr int kTilePixels = Tile::kSize * kScale;
constexpr int kColumnPitch = kTilePixels + 4;
constexpr int kLabelHeight = 10;
constexpr int kRowPitch = kTilePixels + kLabelHeight + 4;
constexpr int kMargin = 6;
constexpr int kTitleHeight = 30;
constexpr int kBandHeight = 14;
constexpr int kColumns = 13;
constexpr int kRowsPerBand = 13;  // one Tiles Selector page

const uint8_t kBackground = colour(Grey, 3);
const uint8_t kTileEdge = colour(Grey, 6);
const uint8_t kLabel = colour(Grey, 13);
const uint8_t kNamedLabel = colour(Gold, 13);
const uint8_t kBandText = colour(Teal, 12);

bool drawnByNumber(int n) {
  // The frame is the block 82..84, 95..97 and 108..110, less kFrameCentre.
  const int row = n / 13;
  const int column = n % 13;
  const bool frame = row >= 6 && row <= 8 && column >= 4 && column <= 6 && n != kFrameCentre;
  return frame || n == 272 || n == kBombOverlayTile || n == kOrbOverlayTile ||
         n == kCopyCornerMarker1 || n == kCopyCornerMarker2 || n >= kFirstMonsterTile;
}

// The monster tiles start a band of their own in the middle of a page: row 65 gives 5, row 66
// gives 6.
int bandsBefore(int row) { return row / kRowsPerBand + (row >= 66 ? 1 : 0); }

}  // namespace

IndexedImage drawContactSheet(const IndexedImage& sheet) {
  const int tileRows = sheet.height / Tile::kSize;
  const int bands = bandsBefore(tileRows - 1) + 1;
  const int width = kMargin * 2 + kColumns * kColumnPitch;
  const int height = kTitleHeight + bands * kBandHeight + tileRows * kRowPitch + kMargin;
  IndexedImage out(width, height, kBackground);
  out.text("Brimstack tile sheet: 16 x 16 tiles, shown twice their size", kMargin, 4, kWhite);
  out.text("gold numbers: tiles the editor draws by number", kMargin, 16, kNamedLabel);

  for (int row = 0; row < tileRows; ++row) {
    // The added 1 makes room for the row's own caption: row 0 starts at 30 + 14 = 44.
    const int top = kTitleHeight + (bandsBefore(row) + 1) * kBandHeight + row * kRowPitch;
    const int bandTop = top - kBandHeight;
    if (row % kRowsPerBand == 0 || row == 66) {
      const int first = row * kColumns;
      const int last = row >= 66 ? tileRows * kColumns - 1
                                 : std::min(first + kRowsPerBand * kColumns, kFirstMonsterTile) - 1;
      const std::string range = std::to_string(first) + ".." + std::to_string(last);
      const std::string caption = row >= 66 ? "Monster Selector tiles " + range : "tiles " + range;
      out.rect(kMargin, bandTop + 10, width - kMargin - 1, bandTop + 10, kBandText);
      out.text(caption, kMargin, bandTop + 1, kBandText);
    }
    for (int column = 0; column < kColumns; ++column) {
      const int n = row * kColumns + column;
      const int left = kMargin + column * kColumnPitch + 2;
      // One pixel larger than the tile on each side; the tile then covers all but this edge.
      out.rect(left - 1, top - 1, left + kTilePixels, top + kTilePixels, kTileEdge);
      for (int y = 0; y < kTilePixels; ++y) {
        for (int x = 0; x < kTilePixels; ++x) {
          // Dividing by kScale repeats each source pixel. IndexedImage::at checks no bounds, so
          // the sheet must be at least 13 * 16 = 208 pixels wide.
          out.set(left + x, top + y,
                  sheet.at(column * Tile::kSize + x / kScale, row * Tile::kSize + y / kScale));
        }
      }
      const std::string label = std::to_string(n);
      // Centres the number at 8 pixels a digit: three digits start 4 pixels in.
      const int labelLeft = left + (kTilePixels - 8 * static_cast<int>(label.size())) / 2;
      out.text(label, labelLeft, top + kTilePixels + 2, drawnByNumber(n) ? kNamedLabel : kLabel);
    }
  }
  return out;
}

}  // namespace brimstack::art
