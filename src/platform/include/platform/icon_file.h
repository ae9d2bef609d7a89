// Reads one picture out of a Windows .ico file, the program's icon as committed, so that the
// window can show the same icon as the menu entry and the .exe on every system.
#ifndef BRIMSTACK_PLATFORM_ICON_FILE_H
#define BRIMSTACK_PLATFORM_ICON_FILE_H

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace brimstack {

struct IconPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;  // 0xAARRGGBB, top row first
};

// The side x side picture of the icon file, when the file holds it as a 32-bit bitmap with its
// alpha; nothing for any other file or size (a PNG-compressed picture included).
std::optional<IconPicture> iconPictureFromIco(std::span<const uint8_t> file, int side);

}  // namespace brimstack

#endif
