// brimstack-level dump and undump: a level as stable text, its size and header, one line for
// each row of the tile plane and of the object plane, and its doors with their exits, so that a
// line diff of two dumps shows the rows that changed; and that text read back as the level.
#ifndef BRIMSTACK_LEVEL_TOOL_LEVEL_DUMP_H
#define BRIMSTACK_LEVEL_TOOL_LEVEL_DUMP_H

#include <memory>
#include <string>
#include <string_view>

#include "level/level_grid.h"

namespace brimstack {

// The first line of every dump; a later form of the text would get another number.
inline constexpr std::string_view kDumpFirstLine = "brimstack-level dump 1";

// The text of the level: the same level always gives the same text.
std::string dumpLevel(const LevelGrid& grid);

// The level a dump describes, or why the text is not one ("line 12: ...").
struct DumpReading {
  std::unique_ptr<LevelGrid> grid;
  std::string error;
};
DumpReading readLevelDump(std::string_view text);

}  // namespace brimstack

#endif
