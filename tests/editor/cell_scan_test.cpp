// The column scans of the fill tools and the undo history: in the widest vectors the machine has
// and in 16-byte ones, each cell's bit of a column and each cell written agree with a plain look
// at the cells, whatever the height, the values and where a run starts and ends; a column's rows
// cleared are those asked for.
#include "cell_scan.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "level/level_grid.h"

namespace brimstack::scan_cells {
namespace {

constexpr Vectors kBoth[] = {Vectors::Widest, Vectors::Narrow};

std::string nameOf(Vectors vectors) { return vectors == Vectors::Widest ? "widest" : "narrow"; }

TEST(CellScanTest, AColumnsBitsAreItsCellsOfTheValueInRowsOneToItsHeight) {
  std::mt19937 random(7);
  for (const int height : {1, 2, 31, 32, 63, 64, 65, 127, 128, 200, 255, 256}) {
    for (const int kinds : {1, 2, 5}) {
      std::array<int32_t, kPlaneSize> column{};
      // Few values, so that runs of each are long and short; row 0 and the rows past the height
      // hold the value too, and must not count.
      for (int32_t& cell : column) cell = static_cast<int32_t>(random() % kinds);
      const int32_t value = 0;
      std::array<uint64_t, kMaskWords> want{};
      for (int row = 1; row <= height; ++row) {
        if (column[size_t(row)] == value) want[size_t(row) / 64] |= uint64_t{1} << (row % 64);
      }
      for (const Vectors vectors : kBoth) {
        std::array<uint64_t, kMaskWords> mask;
        mask.fill(~uint64_t{0});
        maskOf(column.data(), value, height, mask.data(), vectors);
        EXPECT_EQ(mask, want) << nameOf(vectors) << ", height " << height << ", " << kinds
                              << " values";
      }
    }
  }
}

TEST(CellScanTest, ClearingRowsClearsThoseBitsAndNoOther) {
  const struct {
    int first;
    int last;
  } cases[] = {{1, 1}, {0, 63}, {63, 64}, {5, 60}, {64, 127}, {1, 256}, {100, 300}, {0, 319}};
  for (const auto& c : cases) {
    std::array<uint64_t, kMaskWords> mask;
    mask.fill(~uint64_t{0});
    maskClear(mask.data(), c.first, c.last);
    for (int row = 0; row < int(kMaskWords) * 64; ++row) {
      ASSERT_EQ(maskHas(mask.data(), row), row < c.first || row > c.last)
          << "rows " << c.first << ".." << c.last << ", row " << row;
    }
  }
}

TEST(CellScanTest, AFillWritesItsCellsAndNoOther) {
  for (const Vectors vectors : kBoth) {
    for (const size_t first : {0u, 1u, 3u, 8u}) {
      for (const size_t count : {0u, 1u, 7u, 8u, 9u, 31u, 32u, 33u, 100u, 256u}) {
        std::vector<int32_t> cells(300, -1);
        fillCells(cells.data() + first, count, 42, vectors);
        for (size_t i = 0; i < cells.size(); ++i) {
          const bool inside = i >= first && i < first + count;
          ASSERT_EQ(cells[i], inside ? 42 : -1)
              << nameOf(vectors) << ", from " << first << ", " << count << " cells, at " << i;
        }
      }
    }
  }
}

}  // namespace
}  // namespace brimstack::scan_cells
