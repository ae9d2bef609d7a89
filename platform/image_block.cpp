// Header access for ImageBlocks held in byte spans.
#include "platform/image_block.h"

namespace brimstack {

namespace {
// Packs and unpacks the two little-endian words that open an image block: width times 8 plus a
// depth code in the low three bits, then the height. The readers give 0 for a span shorter than
// the header, but writeBlockHeader checks nothing, so its caller must have made room first.
int readWord(std::span<const uint8_t> block, size_t at) {
  if (block.size() < kBlockHeaderBytes) return 0;
  return block[at] | (block[at + 1] << 8);
}
}  // namespace

int blockWidth(std::span<const uint8_t> block) { return readWord(block, 0) >> 3; }
int blockHeight(std::span<const uint8_t> block) { return readWord(block, 2); }
int blockDepthCode(std::span<const uint8_t> block) { return readWord(block, 0) & 7; }

void writeBlockHeader(std::span<uint8_t> block, int width, int height, int depthCode) {
  // Width 320 with depth code 0 gives 2560, stored as bytes 0 and 10.
  const int word = width * 8 + depthCode;
  block[0] = static_cast<uint8_t>(word & 0xFF);
  block[1] = static_cast<uint8_t>((word >> 8) & 0xFF);
  block[2] = static_cast<uint8_t>(height & 0xFF);
  block[3] = static_cast<uint8_t>((height >> 8) & 0xFF);
}

bool blockFits(std::span<const uint8_t> block) {
  if (block.size() < kBlockHeaderBytes) return false;
  const size_t pixels = static_cast<size_t>(blockWidth(block)) * blockHeight(block);
  return kBlockHeaderBytes + pixels <= block.size();
}

}  // namespace brimstack
