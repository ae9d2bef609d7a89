// The tile atlas: the tile sheet cut into one 16 x 16 image block per tile number, and drawTile,
// through which every tile on the screen is drawn by number.
#ifndef BRIMSTACK_DRAWING_TILE_ATLAS_H
#define BRIMSTACK_DRAWING_TILE_ATLAS_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "level/tile_catalogue.h"
#include "platform/screen.h"

namespace brimstack {

// A tile image is a 16 x 16 captured block (260 bytes) at the start of a 272-byte slot.
constexpr int kTileImageBytes = 4 + kTileSize * kTileSize;
constexpr int kTileSlotBytes = 272;
constexpr size_t kAtlasBytes = 425985;
// tileOffset has entries for tile numbers 0..2176; those past the real tiles name slot 0.
constexpr int kTileOffsetCount = 2177;

// The tile sheet: 208 pixels wide, 1,104 rows or more, in a block of this capacity (at most
// 2,047 rows of 208 fit).
constexpr size_t kTileSheetBytes = 425985;
constexpr int kTileSheetMaxRows = static_cast<int>((kTileSheetBytes - 4) / kTileSheetWidth);

struct TileAtlas {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(kAtlasBytes);
  std::array<int32_t, kTileOffsetCount> tileOffset{};
};

static_assert(kTileImageBytes <= kTileSlotBytes, "a tile image fits its slot");
static_assert(size_t{kRealTiles} * kTileSlotBytes <= kAtlasBytes, "every real tile has a slot");
static_assert(kTileSheetMaxRows >= kTileSheetMinRows, "the sheet's block holds every tile row");

// Cuts the sheet into the atlas through the screen, then clears the screen. showProgress, when
// given, is called after each strip and once the sheet is whole again, so that the window can
// show the cutting as it goes. The sheet's pixel bytes are read in storage order as rows of 208
// whatever its header says; bytes past the end of the span read as colour 0, so an empty or
// short sheet gives black tiles.
void buildTileAtlas(Screen& screen, TileAtlas& atlas, std::span<const uint8_t> tileSheet,
                    const std::function<void()>& showProgress = {});

// The image blocks of an atlas by tile number. A number outside 0..2176 (a level file can hold
// any 16-bit value) gives tile 0's image. The atlas's addresses are copied in once, so that a loop
// over a redraw's cells keeps them in registers instead of reading them again after every store.
class TileImages {
 public:
  explicit TileImages(const TileAtlas& atlas)
      : offsets_(atlas.tileOffset.data()),
        bytes_(atlas.bytes.data()),
        lastStart_(atlas.bytes.size() >= size_t{kTileImageBytes}
                       ? atlas.bytes.size() - kTileImageBytes
                       : 0),
        empty_(atlas.bytes.size() < size_t{kTileImageBytes}) {}
  std::span<const uint8_t> operator[](int n) const {
    const int32_t offset = offsets_[static_cast<unsigned>(n) < unsigned{kTileOffsetCount} ? n : 0];
    // Offsets are written only by buildTileAtlas; one that was not still stays inside the atlas
    // (a negative one is a huge unsigned one).
    if (empty_ || static_cast<size_t>(static_cast<uint32_t>(offset)) > lastStart_) return {};
    return {bytes_ + offset, size_t{kTileImageBytes}};
  }

 private:
  const int32_t* offsets_;
  const uint8_t* bytes_;
  size_t lastStart_;  // the last offset at which a whole image fits
  bool empty_;        // too small for any image
};

// The image block of tile n as drawTile uses it. Inline, like drawTile: a redraw of the map view
// looks up about a thousand tiles.
inline std::span<const uint8_t> tileImage(const TileAtlas& atlas, int n) {
  return TileImages(atlas)[n];
}
// Draws tile n with its top-left pixel at (x, y).
inline void drawTile(Screen& screen, const TileAtlas& atlas, int n, int x, int y, DrawMode mode) {
  screen.putBlock(x, y, tileImage(atlas, n), mode);
}

}  // namespace brimstack

#endif
