// ImageBlock: a picture in the window's pixel format, in the byte layout the game's tools share:
// a 16-bit little-endian word width * 8 + depth code, a 16-bit word height, then width * height
// palette indices, top row first. Blocks live in fixed-capacity buffers; drawing code sees them as
// byte spans so that a block can also sit inside a larger array (the tile atlas slots).
#ifndef BRIMSTACK_PLATFORM_IMAGE_BLOCK_H
#define BRIMSTACK_PLATFORM_IMAGE_BLOCK_H

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace brimstack {

constexpr int kBlockHeaderBytes = 4;
constexpr int kDepthCaptured = 1;  // captured from the 8-bit window by getBlock
constexpr int kDepthLoaded = 0;    // loaded from a bitmap file by loadBitmap

namespace detail {
inline int readBlockWord(std::span<const uint8_t> block, size_t at) {
  if (block.size() < kBlockHeaderBytes) return 0;
  return block[at] | (block[at + 1] << 8);
}
}  // namespace detail

// Reading and writing the header of a block held in any byte span. A span shorter than the
// header reads as an empty block. The readers are inline: every tile drawn reads them.
inline int blockWidth(std::span<const uint8_t> block) {
  return detail::readBlockWord(block, 0) >> 3;
}
inline int blockHeight(std::span<const uint8_t> block) { return detail::readBlockWord(block, 2); }
inline int blockDepthCode(std::span<const uint8_t> block) {
  return detail::readBlockWord(block, 0) & 7;
}
// Writes the header; the caller has checked that the span holds 4 + width * height bytes.
void writeBlockHeader(std::span<uint8_t> block, int width, int height, int depthCode);
// True when the span holds a whole block of the size its header gives.
inline bool blockFits(std::span<const uint8_t> block) {
  if (block.size() < kBlockHeaderBytes) return false;
  const size_t pixels = static_cast<size_t>(blockWidth(block)) * blockHeight(block);
  return kBlockHeaderBytes + pixels <= block.size();
}

// One block with its own buffer of fixed capacity, zero-filled (an empty block) at the start.
class ImageBlock {
 public:
  explicit ImageBlock(size_t capacity) : bytes_(capacity, 0) {
    assert(capacity >= kBlockHeaderBytes && "a block has room for at least its header");
  }

  std::span<uint8_t> bytes() { return bytes_; }
  std::span<const uint8_t> bytes() const { return bytes_; }
  size_t capacity() const { return bytes_.size(); }
  int width() const { return blockWidth(bytes_); }
  int height() const { return blockHeight(bytes_); }
  // Pixel (x, y) of a filled block; the caller keeps x and y inside it.
  uint8_t pixel(int x, int y) const { return bytes_[kBlockHeaderBytes + y * width() + x]; }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace brimstack

#endif
