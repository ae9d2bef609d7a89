// Writes 8-bit BMP files of the kind the editor loads: a 40-byte information header, a full
// 256-entry colour table, uncompressed bottom-up rows padded to four bytes.
#ifndef BRIMSTACK_TOOLS_BMP_WRITER_H
#define BRIMSTACK_TOOLS_BMP_WRITER_H

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace brimstack {

// The file's bytes for a picture of palette indices given top row first.
std::vector<uint8_t> encodeBmp8(int width, int height, std::span<const uint8_t> pixels,
                                const Palette& palette);
// Writes encodeBmp8's bytes to path; false when the file cannot be written.
bool writeBmp8(const std::string& path, int width, int height, std::span<const uint8_t> pixels,
               const Palette& palette);

}  // namespace brimstack

#endif
