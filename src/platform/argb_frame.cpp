// Palette conversion of the frame for presenting.
#include "platform/argb_frame.h"

#include <array>
#include <cstddef>

namespace brimstack {

void convertToArgb(const Screen& screen, uint32_t* target, int pitch) {
  std::array<uint32_t, 256> colours{};
  const Palette& palette = screen.palette();
  for (size_t i = 0; i < colours.size(); ++i) {
    colours[i] = 0xFF000000u | (uint32_t{palette[i].red} << 16) |
                 (uint32_t{palette[i].green} << 8) | palette[i].blue;
  }
  const uint8_t* from = screen.pixels().data();
  auto* rowStart = reinterpret_cast<uint8_t*>(target);
  for (int y = 0; y < kScreenHeight; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(rowStart + static_cast<ptrdiff_t>(y) * pitch);
    for (int x = 0; x < kScreenWidth; ++x) row[x] = colours[from[x]];
    from += kScreenWidth;
  }
}

}  // namespace brimstack
