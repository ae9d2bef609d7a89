// Resource paths as the editor writes them use a backslash between folder and file name; this
// maps them to the platform's own separator.
#ifndef BRIMSTACK_PLATFORM_PATHS_H
#define BRIMSTACK_PLATFORM_PATHS_H

#include <string>
#include <string_view>

namespace brimstack {

std::string nativePath(std::string_view resourcePath);

}  // namespace brimstack

#endif
