// The level commands' work: level names, a new level, the save.
#include "level/level_commands.h"

#include "level/level_file.h"

namespace brimstack {

bool isAcceptableLevelName(std::string_view name) {
  const std::string fileName = levelFileName(name);
  if (fileName.size() > kMaxFileNameBytes) return false;
  for (const char c : name) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x20 || code >= 0x7F || isReservedInFileNames(c)) return false;
  }
  // The file name ends in ".RVL" today, so this never refuses; it holds the rule should the
  // name's form change.
  return !isDroppedAtEndOfFileNames(fileName.back());
}

void newLevel(LevelGrid& grid) {
  clearGrid(grid);
  grid.header = buildHeader(grid.mapH, grid.mapV);
  addBorder(grid);
  grid.fileRefused = false;
}

WriteOutcome saveCommand(const Folder& folder, const LevelGrid& grid,
                         const std::string& levelName) {
  if (grid.fileRefused) return WriteOutcome{false, "it could not be loaded"};
  return saveLevel(folder, grid, levelName);
}

WriteOutcome saveCommand(const LevelGrid& grid, const std::string& levelName) {
  if (grid.fileRefused) return WriteOutcome{false, "it could not be loaded"};
  return saveLevel(grid, levelName);
}

}  // namespace brimstack
