// brimstack-level merge: two levels edited from a common one, joined cell by cell as a version
// control system's merge driver wants it: a cell one side changed takes that side's value, a
// cell both changed alike takes it, and a cell they changed differently is a conflict, which
// keeps ours and is listed.
#ifndef BRIMSTACK_LEVEL_TOOL_LEVEL_MERGE_H
#define BRIMSTACK_LEVEL_TOOL_LEVEL_MERGE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/file_io.h"
#include "level/level_grid.h"
#include "level_tool/level_compare.h"

namespace brimstack {

struct LevelMerge {
  std::unique_ptr<LevelGrid> grid;  // the merged level, ours in every conflict
  // One line each: "(12, 7) tile: ours 44, theirs 45, base 0", the size's first, then the
  // header's bytes, then the cells row by row.
  std::vector<std::string> conflicts;
  size_t fromTheirs = 0;  // values (a cell's tile or object) taken from theirs
};

// Each plane of each cell is merged on its own; an object code carries a door's exit, so a door
// and its exit are one value. The size merges when one side changed it, unless the other changed
// a cell the new size leaves out; the header's bytes merge one by one, but for those that follow
// the size (0-1, 4-7, 18-19), which come with it.
LevelMerge mergeLevels(const LevelGrid& base, const LevelGrid& ours, const LevelGrid& theirs);

// The same merge worked on the bytes of three files the editor saved, all of one size (what
// nearly every merge of a level is): the merged file's bytes, as levelFileBytes would give the
// merged level. Nothing when the sizes differ; mergeLevels takes those.
struct MergedFile {
  FileBytes bytes;
  std::vector<std::string> conflicts;
  size_t fromTheirs = 0;
};
std::optional<MergedFile> mergeStoredLevels(const StoredCells& base, const StoredCells& ours,
                                            const StoredCells& theirs);

}  // namespace brimstack

#endif
