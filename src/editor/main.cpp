// brimstack-editor: the level editor in a real window, started in the working folder that holds
// BKResources and the level files.
#include <cstdio>
#include <exception>
#include <string>

#include "editor/editor.h"
#include "platform/sdl/sdl_platform.h"

int main(int, char** argv) {
  // Nothing the editor does is expected to throw; should something (memory running out) do so,
  // the user gets a line that says so rather than an abort.
  try {
    std::string title = argv[0] != nullptr ? argv[0] : "brimstack-editor";
    if (const size_t slash = title.find_last_of('/'); slash != std::string::npos) {
      title.erase(0, slash + 1);
    }
    brimstack::SdlPlatform platform(title);
    return brimstack::runEditor(platform);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "brimstack-editor: %s\n", error.what());
    return 1;
  }
}
