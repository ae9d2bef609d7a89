// The program's icon file (packaging/icons/brimstack.ico), compiled into the window's backend.
#ifndef BRIMSTACK_PLATFORM_SDL_PROGRAM_ICON_H
#define BRIMSTACK_PLATFORM_SDL_PROGRAM_ICON_H

#include <cstdint>
#include <span>

namespace brimstack {

std::span<const uint8_t> programIconFile();

}  // namespace brimstack

#endif
