// Pins every committed asset file by its size and checksum, so that a changed bitmap or sample
// level never slips in unnoticed: the editor's tests, the docs' pictures and the benchmarks'
// figures all rest on these exact bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "support/assets.h"

namespace brimstack {
namespace {

// 64-bit FNV-1a: a few lines, and plenty to tell one version of a file from another.
uint64_t fnv1a64(const std::vector<uint8_t>& bytes) {
  uint64_t hash = 0xcbf29ce484222325ULL;
  for (const uint8_t b : bytes) {
    hash ^= b;
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

struct PinnedAsset {
  const char* file;  // under assets/
  uintmax_t size;
  uint64_t checksum;
};

// A change to an asset must update its row here on purpose, in the same change, after a look at
// what it does to the editor (docs/tile-sheet.png redrawn for a new tile sheet).
constexpr PinnedAsset kPinned[] = {
    {"BKResources/RVLTILES.bmp", 230710, 0x21e4c9b9fa85e060ULL},
    {"BKResources/BTN_BlankV.bmp", 1862, 0xb269426ec61740c4ULL},
    {"BKResources/BTN_BlankH.bmp", 1858, 0xe1ef8ceb754ab6deULL},
    {"BKResources/House_Exit.bmp", 3382, 0x2bc5658f00e308e2ULL},
    {"levels/LEVEL01.RVL", 7236, 0xfde0dcf5e9293f79ULL},
    {"levels/LEVEL02.RVL", 1636, 0x4a525b96566cfb4dULL},
    {"levels/LEVEL03.RVL", 262180, 0x140d88dbb579671aULL},
};

TEST(AssetChecksumsTest, EachFileHasItsPinnedSizeAndChecksum) {
  for (const PinnedAsset& pinned : kPinned) {
    SCOPED_TRACE(pinned.file);
    const std::filesystem::path path = assetsFolder() / pinned.file;
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "missing " << path;
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes.size(), pinned.size);
    EXPECT_EQ(fnv1a64(bytes), pinned.checksum)
        << std::hex << "the file's checksum is now 0x" << fnv1a64(bytes);
  }
}

}  // namespace
}  // namespace brimstack
