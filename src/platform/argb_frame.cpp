// Palette conversion of the frame for presenting.
#include "platform/argb_frame.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

namespace brimstack {

namespace {

// Turns palette-indexed screen pixels into 32-bit ARGB through a 256-entry table, rebuilt from the
// screen's palette on each conversion call. changedRects compares the screen with an earlier copy
// and gives at most one rectangle per band of rows; convertRectToArgb writes one rectangle,
// enlarged by a whole factor if asked. The target pointer stands for the whole frame's top left
// corner, not the rectangle's.
std::array<uint32_t, 256> argbColours(const Palette& palette) {
  std::array<uint32_t, 256> colours{};
  for (size_t i = 0; i < colours.size(); ++i) {
    // The top byte is alpha, set to 255 so that every colour is opaque.
    colours[i] = 0xFF000000u | (uint32_t{palette[i].red} << 16) |
                 (uint32_t{palette[i].green} << 8) | palette[i].blue;
  }
  return colours;
}

// Where two rows that differ first and last differ, eight pixels compared at a time: a scroll of
// the map view changes every row beside panels that stay, and those are walked on every present.
int firstDifference(const uint8_t* a, const uint8_t* b) {
  int x = 0;
  for (; x + 8 <= kScreenWidth; x += 8) {
    uint64_t wordA = 0;
    uint64_t wordB = 0;
    std::memcpy(&wordA, a + x, 8);
    std::memcpy(&wordB, b + x, 8);
    if (wordA != wordB) break;
  }
  while (a[x] == b[x]) ++x;
  return x;
}

int lastDifference(const uint8_t* a, const uint8_t* b) {
  int end = kScreenWidth;  // the pixels from end on are alike
  for (; end >= 8; end -= 8) {
    uint64_t wordA = 0;
    uint64_t wordB = 0;
    std::memcpy(&wordA, a + end - 8, 8);
    std::memcpy(&wordB, b + end - 8, 8);
    if (wordA != wordB) break;
  }
  int x = end - 1;
  while (a[x] == b[x]) --x;
  return x;
}

}  // namespace

void convertToArgb(const Screen& screen, uint32_t* target, int pitch) {
  convertRectToArgb(screen, {0, 0, kScreenWidth, kScreenHeight}, 1, target, pitch);
}

std::vector<FrameRect> changedRects(const Screen& screen, std::span<const uint8_t> shown) {
  const std::span<const uint8_t> now = screen.pixels();
  if (shown.size() != now.size()) return {{0, 0, kScreenWidth, kScreenHeight}};
  std::vector<FrameRect> rects;
  for (int top = 0; top < kScreenHeight; top += kChangeBandRows) {
    const int bottom = std::min(top + kChangeBandRows, kScreenHeight);
    int firstRow = -1;
    int lastRow = -1;
    int left = kScreenWidth;
    int right = -1;
    for (int y = top; y < bottom; ++y) {
      const uint8_t* a = now.data() + size_t(y) * kScreenWidth;
      const uint8_t* b = shown.data() + size_t(y) * kScreenWidth;
      if (std::memcmp(a, b, kScreenWidth) == 0) continue;
      if (firstRow < 0) firstRow = y;
      lastRow = y;
      left = std::min(left, firstDifference(a, b));
      right = std::max(right, lastDifference(a, b));
    }
    if (firstRow >= 0) rects.push_back({left, firstRow, right - left + 1, lastRow - firstRow + 1});
  }
  return rects;
}

namespace {

// One scaled row of the rectangle: each pixel looked up once and stored Scale times, the count
// known to the compiler so that the stores are a few wide ones rather than a loop per pixel.
template <int Scale>
void widenRow(const uint8_t* from, int width, const std::array<uint32_t, 256>& colours,
              uint32_t* row) {
  for (int x = 0; x < width; ++x) {
    const uint32_t colour = colours[from[x]];
    for (int copy = 0; copy < Scale; ++copy) row[x * Scale + copy] = colour;
  }
}

void widenRowAnyScale(const uint8_t* from, int width, int scale,
                      const std::array<uint32_t, 256>& colours, uint32_t* row) {
  switch (scale) {
    case 1:
      widenRow<1>(from, width, colours, row);
      break;
    case 2:
      widenRow<2>(from, width, colours, row);
      break;
    case 3:
      widenRow<3>(from, width, colours, row);
      break;
    case 4:
      widenRow<4>(from, width, colours, row);
      break;
    default:
      for (int x = 0; x < width; ++x) std::fill_n(row + x * scale, scale, colours[from[x]]);
  }
}

// Pixels from..from + width of one frame row written as their blocks: the first window row of
// the blocks converted, the others copies of it.
void writeBlocks(const uint8_t* from, int width, int scale,
                 const std::array<uint32_t, 256>& colours, uint8_t* first, int pitch) {
  widenRowAnyScale(from, width, scale, colours, reinterpret_cast<uint32_t*>(first));
  const size_t rowBytes = size_t(width) * size_t(scale) * sizeof(uint32_t);
  for (int copy = 1; copy < scale; ++copy) std::memcpy(first + copy * pitch, first, rowBytes);
}

// Columns compared at a time by convertChangedToArgb: one 64-bit word of the frame.
constexpr int kChangeGroup = 8;
static_assert(kScreenWidth % kChangeGroup == 0);

}  // namespace

void convertRectToArgb(const Screen& screen, const FrameRect& rect, int scale, uint32_t* target,
                       int pitch) {
  const std::array<uint32_t, 256> colours = argbColours(screen.palette());
  auto* base = reinterpret_cast<uint8_t*>(target);
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    uint8_t* first = base + ptrdiff_t(y) * scale * pitch + ptrdiff_t(rect.x) * scale * 4;
    const uint8_t* from = screen.pixels().data() + size_t(y) * kScreenWidth + size_t(rect.x);
    writeBlocks(from, rect.width, scale, colours, first, pitch);
  }
}

void convertChangedToArgb(const Screen& screen, std::span<const uint8_t> shown,
                          const FrameRect& rect, int scale, uint32_t* target, int pitch) {
  const std::span<const uint8_t> now = screen.pixels();
  if (shown.size() != now.size()) {
    convertRectToArgb(screen, rect, scale, target, pitch);
    return;
  }
  // A scroll changes the rows of the map view but leaves much of each alike (the sky, a wall
  // moved onto a wall); at --scale 4 each pixel not written saves 16 window pixels, so the groups
  // of columns that are alike are skipped, and the runs between them written from their first
  // changed pixel to their last.
  const std::array<uint32_t, 256> colours = argbColours(screen.palette());
  auto* base = reinterpret_cast<uint8_t*>(target);
  const int end = rect.x + rect.width;
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    const uint8_t* a = now.data() + size_t(y) * kScreenWidth;
    const uint8_t* b = shown.data() + size_t(y) * kScreenWidth;
    uint8_t* row = base + ptrdiff_t(y) * scale * pitch;
    const auto write = [&](int from, int to) {
      from = std::max(from, rect.x);
      to = std::min(to, end);
      if (from < to) {
        writeBlocks(a + from, to - from, scale, colours, row + ptrdiff_t(from) * scale * 4, pitch);
      }
    };
    int runStart = -1;  // the first changed column of the run of changed groups before x
    int runEnd = 0;     // one past its last changed column
    for (int x = rect.x - rect.x % kChangeGroup; x < end; x += kChangeGroup) {
      uint64_t wordA = 0;
      uint64_t wordB = 0;
      std::memcpy(&wordA, a + x, 8);
      std::memcpy(&wordB, b + x, 8);
      const uint64_t difference = wordA ^ wordB;
      if (difference == 0) {
        if (runStart >= 0) write(runStart, runEnd);
        runStart = -1;
        continue;
      }
      if constexpr (std::endian::native == std::endian::little) {
        if (runStart < 0) runStart = x + std::countr_zero(difference) / 8;
        runEnd = x + kChangeGroup - std::countl_zero(difference) / 8;
      } else {
        if (runStart < 0) runStart = x;
        runEnd = x + kChangeGroup;
      }
    }
    if (runStart >= 0) write(runStart, runEnd);
  }
}

}  // namespace brimstack
