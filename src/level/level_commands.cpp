// The choose, create and save commands of the editor, over the grid and the level file.
#include "level/level_commands.h"

#include <utility>

#include "level/level_file.h"

namespace brimstack {

namespace {

int promptSize(LevelPrompts& prompts, int row, std::string_view text) {
  for (;;) {
    prompts.locate(row, kPromptColumn);
    const int size = prompts.inputNumber(text);
    if (size >= 0 && size <= kMaxLevelSize) {
      return size;
    }
  }
}

}  // namespace

bool isAcceptableLevelName(std::string_view name) {
  if (levelFileName(name).size() > kMaxFileNameBytes) return false;
  for (const char c : name) {
    const auto code = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || code < 0x20 || code >= 0x7F) return false;
  }
  return true;
}

void promptLevelName(std::string& levelName, LevelPrompts& prompts) {
  for (;;) {
    prompts.locate(kLevelPromptRow, kPromptColumn);
    std::string typed = prompts.inputLine(kLevelPromptText);
    if (isAcceptableLevelName(typed)) {
      levelName = std::move(typed);
      return;
    }
  }
}

void chooseLevel(LevelGrid& grid, std::string& levelName, LevelPrompts& prompts) {
  promptLevelName(levelName, prompts);
  loadLevel(grid, levelName);
}

void newLevel(LevelGrid& grid) {
  clearGrid(grid);
  grid.header = buildHeader(grid.mapH, grid.mapV);
  addBorder(grid);
  grid.fileRefused = false;
}

void createLevel(LevelGrid& grid, std::string& levelName, LevelPrompts& prompts) {
  promptLevelName(levelName, prompts);
  grid.mapH = promptSize(prompts, kWidthPromptRow, kWidthPromptText);
  grid.mapV = promptSize(prompts, kHeightPromptRow, kHeightPromptText);
  newLevel(grid);
}

WriteOutcome saveCommand(const LevelGrid& grid, const std::string& levelName) {
  if (grid.fileRefused) return WriteOutcome{false, "it could not be loaded"};
  return saveLevel(grid, levelName);
}

}  // namespace brimstack
