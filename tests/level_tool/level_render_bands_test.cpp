// The banded PNG of a level against the whole picture drawn at once: the same pixels however the
// bands fall and however many threads draw them, and the same bytes from run to run.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drawing/resource_bitmap.h"
#include "drawing/tile_atlas.h"
#include "level/level_file.h"
#include "level_tool/level_render.h"
#include "level_tool/png_bands.h"
#include "platform/image_block.h"
#include "support/assets.h"
#include "support/level_test_folder.h"
#include "support/png_picture.h"

namespace brimstack {
namespace {

class LevelRenderBandsTest : public LevelFolderTest {
 protected:
  void SetUp() override {
    LevelFolderTest::SetUp();
    layOutWorkFolder(folder_);
    auto sheet = std::make_unique<ImageBlock>(kTileSheetBytes);
    ASSERT_EQ(loadResourceBitmap("BKResources\\RVLTILES.bmp", sheet->bytes(), palette_).result,
              BitmapResult::Loaded);
    buildTileAtlas(*std::make_unique<Screen>(), *atlas_, sheet->bytes());
  }

  Palette palette_ = defaultPalette();
  std::unique_ptr<TileAtlas> atlas_ = std::make_unique<TileAtlas>();
};

TEST_F(LevelRenderBandsTest, BandsOnAnyNumberOfThreadsGiveTheWholePictureAndTheSameBytes) {
  LevelGrid grid;
  loadLevel(grid, "1");  // 60 x 30 cells
  const struct {
    bool objects;
    int scale;
    std::optional<uint8_t> links;
  } renders[] = {{true, 1, std::nullopt}, {false, 2, std::nullopt}, {true, 3, uint8_t(13)}};
  for (const auto& r : renders) {
    SCOPED_TRACE("scale " + std::to_string(r.scale));
    // Every case spans bands, the last of them shorter than the others at scale 1.
    ASSERT_LT(levelBandCellRows(grid.mapH, r.scale), grid.mapV);
    const LevelPicture whole = renderLevel(grid, *atlas_, r.objects, r.scale, r.links);
    std::vector<uint8_t> first;
    // One thread, a few, the machine's, and a budget that allows a single band at a time.
    for (const BandWork work : {BandWork{1}, BandWork{3}, BandWork{}, BandWork{0, 1}}) {
      const PngBytes png =
          renderLevelPng(grid, *atlas_, palette_, r.objects, r.scale, r.links, work);
      ASSERT_EQ(png.error, "");
      if (first.empty()) {
        first = png.bytes;
        const Picture picture = readPngBytes(png.bytes);
        ASSERT_EQ(picture.width, whole.width);
        ASSERT_EQ(picture.height, whole.height);
        size_t differing = 0;
        for (size_t i = 0; i < whole.pixels.size(); ++i) {
          const Rgb& c = palette_[whole.pixels[i]];
          differing += Rgb{picture.rgb[3 * i], picture.rgb[3 * i + 1], picture.rgb[3 * i + 2]} != c;
        }
        EXPECT_EQ(differing, 0u);
      } else {
        EXPECT_TRUE(png.bytes == first) << "threads " << work.threads;
      }
    }
  }
}

TEST_F(LevelRenderBandsTest, AnIndexBeyondAShortPaletteIsRefused) {
  const std::vector<Rgb> palette = {{0, 0, 0}, {255, 255, 255}};
  const auto drawing = [](uint8_t colour) {
    return [colour]() -> DrawRows {
      return [colour](int firstRow, int rowCount, uint8_t* pixels, size_t stride) {
        for (int y = 0; y < rowCount; ++y) {
          std::fill_n(pixels + size_t(y) * stride, 5, firstRow + y == 9 ? colour : 0);
        }
      };
    };
  };
  const BandedPicture picture{5, 20, 4};
  EXPECT_EQ(encodePngIndexedInBands(picture, palette, drawing(1)).error, "");
  const PngBytes refused = encodePngIndexedInBands(picture, palette, drawing(2));
  EXPECT_TRUE(refused.bytes.empty());
  EXPECT_NE(refused.error.find("beyond the palette"), std::string::npos) << refused.error;
}

}  // namespace
}  // namespace brimstack
