// The level prompts: asked in place until the answer is one the level commands take, every
// answer taken before anything changes.
#include "editor/level_prompts.h"

#include <utility>

#include "level/level_file.h"

namespace brimstack {

namespace {

// Asks in place until the answer is a size the planes can hold; nothing when Escape backs out.
std::optional<int> promptSize(LevelPrompts& prompts, int row, std::string_view text,
                              bool escapable) {
  for (;;) {
    prompts.locate(row, kPromptColumn);
    const std::optional<int> size =
        escapable ? prompts.inputNumberOrEscape(text) : prompts.inputNumber(text);
    if (!size || prompts.endRequested()) return std::nullopt;
    if (*size >= 0 && *size <= kMaxLevelSize) return size;
  }
}

std::optional<std::string> promptName(LevelPrompts& prompts, bool escapable) {
  for (;;) {
    prompts.locate(kLevelPromptRow, kPromptColumn);
    std::optional<std::string> typed = escapable ? prompts.inputLineOrEscape(kLevelPromptText)
                                                 : prompts.inputLine(kLevelPromptText);
    // A line cut short by a request to end is no answer.
    if (!typed || prompts.endRequested()) return std::nullopt;
    if (isAcceptableLevelName(*typed)) return typed;
  }
}

bool chooseLevelIn(LevelGrid& grid, std::string& levelName, LevelPrompts& prompts, bool escapable) {
  std::optional<std::string> name = promptName(prompts, escapable);
  if (!name) return false;
  levelName = std::move(*name);
  loadLevel(grid, levelName);
  return true;
}

// Every answer is taken before anything changes, so that Escape at the last prompt still leaves
// the level as it was.
bool createLevelIn(LevelGrid& grid, std::string& levelName, LevelPrompts& prompts, bool escapable) {
  std::optional<std::string> name = promptName(prompts, escapable);
  if (!name) return false;
  const std::optional<int> width =
      promptSize(prompts, kWidthPromptRow, kWidthPromptText, escapable);
  if (!width) return false;
  const std::optional<int> height =
      promptSize(prompts, kHeightPromptRow, kHeightPromptText, escapable);
  if (!height) return false;
  levelName = std::move(*name);
  grid.mapH = *width;
  grid.mapV = *height;
  newLevel(grid);
  return true;
}

}  // namespace

std::optional<std::string> askLevelName(LevelPrompts& prompts) {
  return promptName(prompts, false);
}

void chooseLevel(LevelGrid& grid, std::string& levelName, LevelPrompts& prompts) {
  chooseLevelIn(grid, levelName, prompts, false);
}

bool chooseLevelOrEscape(LevelGrid& grid, std::string& levelName, LevelPrompts& prompts) {
  return chooseLevelIn(grid, levelName, prompts, true);
}

void createLevel(LevelGrid& grid, std::string& levelName, LevelPrompts& prompts) {
  createLevelIn(grid, levelName, prompts, false);
}

bool createLevelOrEscape(LevelGrid& grid, std::string& levelName, LevelPrompts& prompts) {
  return createLevelIn(grid, levelName, prompts, true);
}

}  // namespace brimstack
