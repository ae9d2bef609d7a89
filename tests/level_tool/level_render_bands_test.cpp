// The banded PNG of a level against the whole picture drawn at once: the same pixels however the
// bands fall and however many threads draw them, and the same bytes from run to run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drawing/resource_bitmap.h"
#include "drawing/tile_atlas.h"
#include "files/file_io.h"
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

// Written band by band, the file takes the output's place only once whole: a render that fails
// part way (a pixel beyond a short palette in its last band) or a source that stops leaves the
// old file and no temporary beside it.
TEST_F(LevelRenderBandsTest, TheOutputIsReplacedOnlyByAWholePicture) {
  LevelGrid grid;
  loadLevel(grid, "1");
  const std::filesystem::path out = folder_ / "out" / "picture.png";
  std::filesystem::create_directory(out.parent_path());
  const std::string path = utf8Path(out);
  const auto contents = [&] {
    const FileStart file = readFileStart(path, size_t(64) << 20);
    return std::vector<uint8_t>(file.bytes.begin(), file.bytes.end());
  };
  const auto entries = [&] {
    return std::distance(std::filesystem::directory_iterator(out.parent_path()), {});
  };
  const std::vector<uint8_t> old = {'o', 'l', 'd'};
  ASSERT_TRUE(replaceFile(path, old));

  const std::vector<Rgb> shortPalette(palette_.begin(), palette_.begin() + 2);
  const WriteOutcome failed = writeLevelPng(path, grid, *atlas_, shortPalette, true, 1, {});
  EXPECT_FALSE(failed);
  EXPECT_NE(failed.reason.find("beyond the palette"), std::string::npos) << failed.reason;
  const WriteOutcome stopped = writeOutputFileFrom(path, [](const ByteSink& sink) {
    const std::vector<uint8_t> half(100000, 7);
    return sink(half) ? std::string("stopped") : std::string("not written");
  });
  EXPECT_FALSE(stopped);
  EXPECT_EQ(stopped.reason, "stopped");
  EXPECT_EQ(contents(), old);
  EXPECT_EQ(entries(), 1);

  const BandWork oneBandAtATime{3, 1};
  ASSERT_TRUE(writeLevelPng(path, grid, *atlas_, palette_, true, 2, {}, oneBandAtATime));
  EXPECT_EQ(contents(), renderLevelPng(grid, *atlas_, palette_, true, 2, {}).bytes);
  EXPECT_EQ(entries(), 1);
}

}  // namespace
}  // namespace brimstack
