// The committed resource bitmaps (assets/BKResources) read back through loadResourceBitmap, as
// start-up reads them: the formats and sizes the editor's blocks take, one shared full palette, a
// frame that closes, symbols that let the cell show through, markers that survive Xor and buttons
// that frame their captions. The files are only read here, in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "drawing/resource_bitmap.h"
#include "level/tile_catalogue.h"
#include "platform/image_block.h"
#include "platform/screen.h"
#include "support/assets.h"

namespace brimstack {
namespace {

constexpr int kTileCount = 897;

struct Resource {
  const char* name;
  size_t capacity;  // the editor's block for it
};

// In the order start-up loads them.
constexpr Resource kResources[] = {{"RVLTILES.bmp", 425985},
                                   {"BTN_BlankV.bmp", 769},
                                   {"BTN_BlankH.bmp", 769},
                                   {"House_Exit.bmp", 4454}};

std::vector<uint8_t> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t read32(const std::vector<uint8_t>& bytes, size_t at) {
  return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
         (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

double luminance(const Rgb& c) { return 0.299 * c.red + 0.587 * c.green + 0.114 * c.blue; }

class ResourcesTest : public ::testing::Test {
 protected:
  // The path as the editor names it, behind the assets folder.
  static std::string resourcePath(const char* name) {
    return (assetsFolder() / "BKResources").string() + "\\" + name;
  }

  // Loads one resource into a block of its editor capacity.
  static std::vector<uint8_t> load(const Resource& r, Palette& palette) {
    std::vector<uint8_t> block(r.capacity, 0);
    EXPECT_EQ(loadResourceBitmap(resourcePath(r.name), block, palette).result, BitmapResult::Loaded)
        << r.name;
    return block;
  }

  static std::vector<uint8_t> sheet(Palette& palette) { return load(kResources[0], palette); }

  // Tile n as a 16 x 16 block in the layout getBlock gives, cut from the loaded sheet.
  static std::vector<uint8_t> tileBlock(const std::vector<uint8_t>& sheetBlock, int n) {
    std::vector<uint8_t> t(260);
    writeBlockHeader(t, 16, 16, kDepthCaptured);
    const int width = blockWidth(sheetBlock);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const int sx = 16 * (n % 13) + x;
        const int sy = 16 * (n / 13) + y;
        t[kBlockHeaderBytes + y * 16 + x] = sheetBlock[kBlockHeaderBytes + sy * width + sx];
      }
    }
    return t;
  }

  static uint8_t at(const std::vector<uint8_t>& tile, int x, int y) {
    return tile[kBlockHeaderBytes + y * 16 + x];
  }
};

TEST_F(ResourcesTest, EachFileIsAnEightBitBmpThatFitsItsBlock) {
  for (const Resource& r : kResources) {
    SCOPED_TRACE(r.name);
    const std::vector<uint8_t> file = readFile(assetsFolder() / "BKResources" / r.name);
    ASSERT_GE(file.size(), 1078u);
    EXPECT_EQ(read32(file, 14), 40u);                      // information header
    EXPECT_EQ(file[28] | (file[29] << 8), 8);              // bits per pixel
    EXPECT_EQ(read32(file, 30), 0u);                       // uncompressed
    EXPECT_EQ(read32(file, 10), 54u + 1024u);              // a 256-entry colour table
    EXPECT_GT(static_cast<int32_t>(read32(file, 22)), 0);  // rows bottom-up

    Palette palette = defaultPalette();
    const std::vector<uint8_t> block = load(r, palette);
    EXPECT_TRUE(blockFits(block));
    EXPECT_EQ(blockDepthCode(block), kDepthLoaded);
    EXPECT_GT(blockWidth(block) * blockHeight(block), 0);
  }
  Palette palette;
  const std::vector<uint8_t> tiles = sheet(palette);
  EXPECT_EQ(blockWidth(tiles), 208);
  EXPECT_EQ(blockHeight(tiles), 1104);
}

TEST_F(ResourcesTest, AllFourSetTheWholeSamePalette) {
  // Two different starting palettes end up equal only if every entry is replaced.
  Palette first;
  first.fill({1, 2, 3});
  Palette second;
  second.fill({200, 100, 50});
  const Palette tilePalette = [&] {
    Palette p = first;
    sheet(p);
    return p;
  }();
  for (const Resource& r : kResources) {
    SCOPED_TRACE(r.name);
    Palette a = first;
    Palette b = second;
    load(r, a);
    load(r, b);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, tilePalette);
  }
  EXPECT_EQ(tilePalette[0], (Rgb{0, 0, 0}));
  EXPECT_EQ(tilePalette[15], (Rgb{255, 255, 255}));
  const Rgb grey = tilePalette[7];
  EXPECT_TRUE(grey.red == grey.green && grey.green == grey.blue);
  EXPECT_GT(grey.red, 96);
  EXPECT_LT(grey.red, 160);
}

TEST_F(ResourcesTest, TheFramePiecesCloseAroundAPanel) {
  Palette palette;
  const std::vector<uint8_t> tiles = sheet(palette);
  // A map-view frame around 3 x 3 cells, placed as the editor places it: cells from (26, 26),
  // corners one tile outside them, edge pieces every 16 pixels.
  constexpr int kCells = 3;
  constexpr int kFar = 26 + 16 * kCells;  // the right and bottom corners
  Screen screen;
  const auto put = [&](int n, int x, int y) {
    screen.putBlock(x, y, tileBlock(tiles, n), DrawMode::Opaque);
  };
  put(82, 10, 10);
  put(84, kFar, 10);
  put(108, 10, kFar);
  put(110, kFar, kFar);
  for (int k = 0; k < kCells; ++k) {
    put(83, 26 + 16 * k, 10);
    put(109, 26 + 16 * k, kFar);
    put(95, 10, 26 + 16 * k);
    put(97, kFar, 26 + 16 * k);
  }
  const int last = kFar + 15;
  const auto inRing = [&](int x, int y) { return x < 26 || y < 26 || x >= kFar || y >= kFar; };
  for (int y = 10; y <= last; ++y) {
    for (int x = 10; x <= last; ++x) {
      if (inRing(x, y)) {
        ASSERT_NE(screen.pixel(x, y), 0) << "gap at " << x << ", " << y;
      }
    }
  }
  // Across every seam between two pieces the frame's cross-section carries on unchanged.
  for (int seam = 26; seam <= kFar; seam += 16) {
    for (int d = 0; d < 16; ++d) {
      EXPECT_EQ(screen.pixel(seam - 1, 10 + d), screen.pixel(seam, 10 + d)) << "top, seam " << seam;
      EXPECT_EQ(screen.pixel(seam - 1, kFar + d), screen.pixel(seam, kFar + d))
          << "bottom, seam " << seam;
      EXPECT_EQ(screen.pixel(10 + d, seam - 1), screen.pixel(10 + d, seam))
          << "left, seam " << seam;
      EXPECT_EQ(screen.pixel(kFar + d, seam - 1), screen.pixel(kFar + d, seam))
          << "right, seam " << seam;
    }
  }
}

TEST_F(ResourcesTest, SymbolsStandOnColourZeroEachWithItsOwnShape) {
  // Every tile the catalogue names as a symbol or an overlay: a new name needs its picture.
  std::vector<int> symbols = {kEraserTile, kDoorOverlayTile, kDoorExitMarkerTile};
  for (const ObjectSymbol& symbol : kObjectSymbols) symbols.push_back(symbol.tile);
  ASSERT_EQ(symbols.size(), 29u);
  Palette palette;
  const std::vector<uint8_t> tiles = sheet(palette);
  for (int n : symbols) {
    SCOPED_TRACE(n);
    const std::vector<uint8_t> t = tileBlock(tiles, n);
    int shape = 0;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const bool edge = x == 0 || y == 0 || x == 15 || y == 15;
        if (edge) {
          EXPECT_EQ(at(t, x, y), 0) << "at " << x << ", " << y;
        }
        if (at(t, x, y) != 0) ++shape;
      }
    }
    EXPECT_GE(shape, 40);   // a real shape...
    EXPECT_LE(shape, 170);  // ...with the cell's tile around it
    // Drawn Transparent over a tile, the cell still shows around the shape.
    Screen screen;
    screen.putBlock(0, 0, tileBlock(tiles, 1), DrawMode::Opaque);
    screen.putBlock(0, 0, t, DrawMode::Transparent);
    EXPECT_EQ(screen.pixel(0, 0), at(tileBlock(tiles, 1), 0, 0));
  }
  for (size_t i = 0; i < symbols.size(); ++i) {
    for (size_t j = i + 1; j < symbols.size(); ++j) {
      const std::vector<uint8_t> a = tileBlock(tiles, symbols[i]);
      const std::vector<uint8_t> b = tileBlock(tiles, symbols[j]);
      int differing = 0;
      for (size_t k = kBlockHeaderBytes; k < a.size(); ++k) differing += a[k] != b[k];
      EXPECT_GE(differing, 30) << symbols[i] << " and " << symbols[j] << " look alike";
    }
  }
}

TEST_F(ResourcesTest, CopyCornerMarkersStayVisibleWhenXoredOverAnyTile) {
  Palette palette;
  const std::vector<uint8_t> tiles = sheet(palette);
  for (int marker : {695, 709}) {
    SCOPED_TRACE(marker);
    const std::vector<uint8_t> m = tileBlock(tiles, marker);
    int shape = 0;
    double brightness = 0;
    for (size_t k = kBlockHeaderBytes; k < m.size(); ++k) {
      if (m[k] == 0) continue;
      ++shape;
      brightness += luminance(palette[m[k]]);
    }
    ASSERT_GE(shape, 40);
    EXPECT_GT(brightness / shape, 128.0);  // bright on the selector's black
    for (int n = 0; n < kTileCount; ++n) {
      Screen screen;
      const std::vector<uint8_t> under = tileBlock(tiles, n);
      screen.putBlock(0, 0, under, DrawMode::Opaque);
      screen.putBlock(0, 0, m, DrawMode::Xor);
      int seen = 0;
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
          if (at(m, x, y) == 0) continue;
          const double change = std::abs(luminance(palette[screen.pixel(x, y)]) -
                                         luminance(palette[at(under, x, y)]));
          if (change >= 40.0) ++seen;
        }
      }
      EXPECT_GE(seen * 10, shape * 9) << "marker fades over tile " << n;
    }
  }
  // The two markers are told apart where they share a cell.
  const std::vector<uint8_t> first = tileBlock(tiles, 695);
  const std::vector<uint8_t> second = tileBlock(tiles, 709);
  int overlap = 0;
  for (size_t k = kBlockHeaderBytes; k < first.size(); ++k)
    overlap += first[k] != 0 && second[k] != 0;
  EXPECT_LT(overlap, 12);
}

TEST_F(ResourcesTest, EveryTileHasPicturesAndNeighboursDiffer) {
  Palette palette;
  const std::vector<uint8_t> tiles = sheet(palette);
  for (int n = 0; n < kTileCount; ++n) {
    const std::vector<uint8_t> t = tileBlock(tiles, n);
    EXPECT_TRUE(
        std::any_of(t.begin() + kBlockHeaderBytes, t.end(), [](uint8_t p) { return p != 0; }))
        << "tile " << n << " is all black";
    if (n % 13 != 12 && n + 1 < 858) {
      EXPECT_NE(t, tileBlock(tiles, n + 1)) << "tiles " << n << " and " << n + 1;
    }
  }
  // Tile 0 fills every empty cell: calm, one colour almost everywhere, but not colour 0.
  const std::vector<uint8_t> sky = tileBlock(tiles, 0);
  const uint8_t background = at(sky, 0, 0);
  EXPECT_NE(background, 0);
  EXPECT_GE(std::count(sky.begin() + kBlockHeaderBytes, sky.end(), background), 240);
  EXPECT_LT(luminance(palette[background]), 40.0);
}

TEST_F(ResourcesTest, PagingButtonsFrameTheirCaptions) {
  Palette palette;
  const std::vector<uint8_t> blank = load(kResources[2], palette);
  // Built as start-up builds them: the blank button, the caption, a 49 x 17 capture.
  struct Caption {
    const char* text;
    int column;
  };
  for (const Caption& c : {Caption{"Up", 3}, Caption{"Down", 2}}) {
    SCOPED_TRACE(c.text);
    Screen screen;
    screen.putBlock(0, 4, blank, DrawMode::Opaque);
    screen.locate(2, c.column);
    screen.printText(c.text, Ending::Newline);
    std::vector<uint8_t> button(1153);
    ASSERT_TRUE(screen.getBlock(0, 4, 48, 20, button));
    const auto px = [&](int x, int y) { return button[kBlockHeaderBytes + y * 49 + x]; };
    // The caption sits in a plate of colour 0 that runs a pixel past its cells on every side...
    for (int y = 3; y <= 11; ++y) {
      for (int x = 6; x <= 42; ++x) {
        EXPECT_TRUE(px(x, y) == 0 || px(x, y) == 15) << x << ", " << y;
      }
    }
    // ...inside a face of the button's own colours.
    for (int x = 0; x <= 48; ++x) {
      EXPECT_NE(px(x, 1), 0) << x;
      EXPECT_NE(px(x, 13), 0) << x;
    }
    for (int y = 1; y <= 13; ++y) {
      EXPECT_NE(px(2, y), 0) << y;
      EXPECT_NE(px(46, y), 0) << y;
    }
  }
}

}  // namespace
}  // namespace brimstack
