// What a level file holds and what is wrong with it, found with the editor's own reader; shared
// by the level tool's commands.
#ifndef BRIMSTACK_LEVEL_TOOL_LEVEL_CHECK_H
#define BRIMSTACK_LEVEL_TOOL_LEVEL_CHECK_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "level/level_grid.h"
#include "level/tile_catalogue.h"

namespace brimstack {

enum class ProblemKind {
  SizeAboveMax,     // width or height above 256: the editor refuses the file
  FileTooShort,     // cells read past the end of the file (as 0)
  FileTooLong,      // bytes after the last cell are never read
  UnfinishedRun,    // a run record still owes cells after the level's last cell
  MarkerCell,       // a cell reads as 65278, which a saved file would take for a run marker
  TileBeyondSheet,  // a tile number above 896
  DoorExitOutside,  // a door whose exit cell lies outside the level
  HeaderSizeBytes,  // header bytes 0-1 or 18-19 that disagree with the cells
  // The warnings (never in `problems`): the game runs the level, but a designer should look.
  DoorWarning,    // a door whose exit is most likely a slip
  UnknownObject,  // an object code that is neither an object the game knows nor a door
  EmptyLevel,     // a 0-byte file: the empty level a name chosen and saved gives
};

struct Problem {
  ProblemKind kind;
  std::string text;  // one line naming the offset or the cell
};

struct RunRecordAt {
  size_t offset = 0;  // where its marker stands
  int count = 0;      // as stored; 0 and 1 both give one cell
  int32_t value = 0;
};

struct LevelReport {
  size_t fileBytes = 0;
  int mapH = 0;  // bytes 4-5 and 6-7, also when the editor refuses them
  int mapV = 0;
  bool refused = false;             // a size above 256
  std::unique_ptr<LevelGrid> grid;  // what the editor's load gives (0 x 0 when refused)
  size_t usedEnd = 0;               // one past the last byte the header and cells use
  std::vector<RunRecordAt> runs;    // in stream order
  std::vector<Problem> problems;    // in the order of the kinds above, cells in file order
  // What is legal but most likely a slip, the level still sound: doors whose exit was never set,
  // is the door itself, another door or the border, then cells whose object code means nothing
  // to the game (kept as they are), each kind row by row; or the file is 0 bytes, a level with
  // no cells.
  std::vector<Problem> warnings;
};

// Reads the file's bytes as the editor's load does and judges them.
LevelReport examineLevel(std::span<const uint8_t> file);

// The size of a file that is sound with no warning, judged straight from its bytes: every cell
// present and none beyond, no run record, the header's lengths right, every tile on the sheet,
// every object code an object or a door, and every door's exit a cell of the level that needs no
// look. Nothing for any other file, which
// examineLevel then judges and tells about: this answers the common case quickly, never
// otherwise than examineLevel would.
struct SoundSize {
  int mapH = 0;
  int mapV = 0;
};
std::optional<SoundSize> soundWithoutWarnings(std::span<const uint8_t> file);

// "tile cell (12, 5)" or "object cell (12, 5)".
std::string cellName(bool objectPlane, int h, int v);

}  // namespace brimstack

#endif
