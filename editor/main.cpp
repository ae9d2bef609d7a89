// brimstack-editor: the level editor in a real window, started in the working folder that holds
// BKResources and the level files.
#include <string>

#include "editor/editor.h"
#include "platform/sdl_platform.h"

int main(int, char** argv) {
  std::string title = argv[0] != nullptr ? argv[0] : "brimstack-editor";
  if (const size_t slash = title.find_last_of('/'); slash != std::string::npos) {
    title.erase(0, slash + 1);
  }
  brimstack::SdlPlatform platform(title);
  return brimstack::runEditor(platform);
}
