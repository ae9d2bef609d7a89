// Writes PNG pictures with libpng, for the tile-sheet picture and other small ones: encoded whole
// in memory first, then written as the level tool writes every output.
#ifndef BRIMSTACK_LEVEL_TOOL_PNG_WRITER_H
#define BRIMSTACK_LEVEL_TOOL_PNG_WRITER_H

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "files/file_io.h"
#include "platform/screen.h"

namespace brimstack {

// The PNG file's bytes, or why there are none.
struct PngBytes {
  std::vector<uint8_t> bytes;
  std::string error;  // empty when bytes holds the picture
};

// rgb holds width * height pixels of three bytes (red, green, blue), top row first.
PngBytes encodePngRgb(int width, int height, std::span<const uint8_t> rgb);

// indices holds width * height palette indices, top row first; the palette has 1 to 256 colours
// and every index must name one of them.
PngBytes encodePngIndexed(int width, int height, std::span<const uint8_t> indices,
                          std::span<const Rgb> palette);

// Encodes, then writes with writeOutputFile ("-" is standard output, a FIFO or device is written
// in place). A picture that cannot be encoded leaves the file as it was.
WriteOutcome writePngRgb(const std::string& path, int width, int height,
                         std::span<const uint8_t> rgb);
WriteOutcome writePngIndexed(const std::string& path, int width, int height,
                             std::span<const uint8_t> indices, std::span<const Rgb> palette);

}  // namespace brimstack

#endif
