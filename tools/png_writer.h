// Writes PNG pictures with libpng, for the tools' previews and contact sheets.
#ifndef BRIMSTACK_TOOLS_PNG_WRITER_H
#define BRIMSTACK_TOOLS_PNG_WRITER_H

#include <cstdint>
#include <span>
#include <string>

#include "platform/screen.h"

namespace brimstack {

// rgb holds width * height pixels of three bytes (red, green, blue), top row first.
bool writePngRgb(const std::string& path, int width, int height, std::span<const uint8_t> rgb);

// indices holds width * height palette indices, top row first; the palette has 1 to 256 colours
// and every index must name one of them. False when the picture or the file is not right.
bool writePngIndexed(const std::string& path, int width, int height,
                     std::span<const uint8_t> indices, std::span<const Rgb> palette);

}  // namespace brimstack

#endif
