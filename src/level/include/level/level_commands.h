// The level commands' work: which names may name a level file, a new level in memory, and the
// save on F5. The prompts that ask for names and sizes are the editor's (editor/level_prompts.h).
#ifndef BRIMSTACK_LEVEL_LEVEL_COMMANDS_H
#define BRIMSTACK_LEVEL_LEVEL_COMMANDS_H

#include <cstddef>
#include <string>
#include <string_view>

#include "files/file_io.h"
#include "level/level_grid.h"

namespace brimstack {

// The longest file name the file systems we run on take (in bytes).
constexpr size_t kMaxFileNameBytes = 255;

// The level name becomes part of a file name in the working directory, so it may hold printable
// ASCII only: no path separator ("/" or "\"), nothing else the system refuses in file names
// (isReservedInFileNames: on Windows also < > : " | ? *), no NUL or other control character, and
// no letter beyond ASCII (the prompt shows those as "?", so the name typed would not be the name
// seen). Its file name must also fit the file system, and must not end in what the system would
// drop (a dot or space on Windows), so that the level is saved under the name typed.
bool isAcceptableLevelName(std::string_view name);

// Makes an empty level of the grid's current mapH by mapV: clears the grid, builds its header,
// draws its border. Nothing of the level held before is left in either plane.
void newLevel(LevelGrid& grid);
// Saves the level under the name typed last, unless the last load refused that file; says why
// when the file does not now hold the level.
// In the working folder held open, or in "." opened now.
WriteOutcome saveCommand(const Folder& folder, const LevelGrid& grid, const std::string& levelName);
WriteOutcome saveCommand(const LevelGrid& grid, const std::string& levelName);

}  // namespace brimstack

#endif
