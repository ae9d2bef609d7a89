// Maps the editor's backslash resource paths to the platform's separator.
#include "platform/paths.h"

#include <filesystem>

namespace brimstack {

std::string nativePath(std::string_view resourcePath) {
  std::string path(resourcePath);
  const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
  for (char& c : path) {
    if (c == '\\') c = separator;
  }
  return path;
}

}  // namespace brimstack
