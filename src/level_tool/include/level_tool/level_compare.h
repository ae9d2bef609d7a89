// What diff, merge and dump share: a level file read for comparing, the words a designer reads
// for a cell's values ("860 bat", "door to (5, 7)") and the names of cells and runs of cells.
#ifndef BRIMSTACK_LEVEL_TOOL_LEVEL_COMPARE_H
#define BRIMSTACK_LEVEL_TOOL_LEVEL_COMPARE_H

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "level/level_grid.h"

namespace brimstack {

// How strictly a level file is taken.
enum class LevelReading {
  // As the editor loads it: a short file's missing cells read as 0, run records as their cells;
  // only a size above 256 is refused.
  AsTheEditorLoads,
  // For a level a result is written from: any file the editor would read otherwise than it saves
  // it is refused (short or long, a run left unfinished, a cell reading as 65278), except an
  // empty file, the 0 x 0 level the editor makes for a new name.
  Sound,
};

// The level of a file's bytes, or why not (in words that follow "FILE: ").
struct ComparedLevel {
  std::unique_ptr<LevelGrid> grid;
  std::string error;
};
ComparedLevel readComparedLevel(std::span<const uint8_t> file, LevelReading reading);

// A short name for each object the game knows, by its code: the words after its symbol tile.
std::string_view objectName(ObjectCode code);

// An object code as a designer reads it: "none", "860 bat" (the symbol tile the Monster Selector
// places it with, and its name), "door to (5, 7)", or "code 61426" for a value of no meaning.
std::string objectWords(ObjectCode code);

// "(6, 11)" for one cell, "(6..9, 11)" for cells 6 to 9 of row 11.
std::string cellRunName(int firstH, int lastH, int v);

}  // namespace brimstack

#endif
