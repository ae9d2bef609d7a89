// Writing the header of ImageBlocks held in byte spans (the readers are inline in the header).
#include "platform/image_block.h"

namespace brimstack {

void writeBlockHeader(std::span<uint8_t> block, int width, int height, int depthCode) {
  const int word = width * 8 + depthCode;
  block[0] = static_cast<uint8_t>(word & 0xFF);
  block[1] = static_cast<uint8_t>((word >> 8) & 0xFF);
  block[2] = static_cast<uint8_t>(height & 0xFF);
  block[3] = static_cast<uint8_t>((height >> 8) & 0xFF);
}

}  // namespace brimstack
