// The window's title says what it holds, as desktop programs' titles do: the level's file name,
// with "*" before it while the level differs from its file, then the program's name.
#ifndef BRIMSTACK_EDITOR_WINDOW_TITLE_H
#define BRIMSTACK_EDITOR_WINDOW_TITLE_H

#include <cstddef>
#include <cstdint>
#include <string>

namespace brimstack {

struct Editor;

constexpr const char* kProgramTitle = "Brimstack Editor";

// "LEVEL03.RVL – Brimstack Editor" (an en dash), "*LEVEL03.RVL – ..." while it differs from its
// file; the program's name alone before a level is chosen.
std::string windowTitleFor(const std::string& levelName, bool differsFromFile);

// What the title was last worked out from, so that the level is compared with its file only when
// something that could change the answer did.
struct WindowTitleSource {
  bool known = false;
  std::string levelName;
  uint64_t generation = 0;
  uint64_t edits = 0;
  bool keptThisRun = false;
  size_t baselineSize = 0;
  const void* baselineData = nullptr;
};

// Every poll, and once a level is chosen: brings the window's title up to date.
void updateWindowTitle(Editor& editor);

}  // namespace brimstack

#endif
