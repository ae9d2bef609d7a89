// The level prompts of F9 and F8 and of start-up: the level name at row 40, column 40, the width
// and height below it, each asked again in place until the answer is one the level commands
// take; Escape backs out of the prompts that allow it.
#ifndef BRIMSTACK_EDITOR_LEVEL_PROMPTS_H
#define BRIMSTACK_EDITOR_LEVEL_PROMPTS_H

#include <optional>
#include <string>
#include <string_view>

#include "level/level_commands.h"
#include "level/level_grid.h"

namespace brimstack {

// What the commands need of the screen: put the text cursor, then ask for a line or a number
// there. The editor passes its platform; tests pass a script.
class LevelPrompts {
 public:
  virtual ~LevelPrompts() = default;
  virtual void locate(int row, int column) = 0;
  // The first item of the typed line as text.
  virtual std::string inputLine(std::string_view prompt) = 0;
  // The first item of the typed line as a number, 0 when it is none.
  virtual int inputNumber(std::string_view prompt) = 0;
  // The same, where Escape may back out of the prompt: nothing when it did. Prompts that have no
  // Escape answer as the plain ones do.
  virtual std::optional<std::string> inputLineOrEscape(std::string_view prompt) {
    return inputLine(prompt);
  }
  virtual std::optional<int> inputNumberOrEscape(std::string_view prompt) {
    return inputNumber(prompt);
  }
  // True once the system has asked the program to end: a prompt then ends with what was typed
  // so far, and the command it belongs to does nothing with it.
  virtual bool endRequested() const { return false; }
};

constexpr int kLevelPromptRow = 40;
constexpr int kWidthPromptRow = 41;
constexpr int kHeightPromptRow = 42;
constexpr int kPromptColumn = 40;
constexpr std::string_view kLevelPromptText = "Choice number level 1-9";
constexpr std::string_view kWidthPromptText = "X=";
constexpr std::string_view kHeightPromptText = "Y=";

// The name chooseLevel asks for, asked as it asks: nothing when a request to end the program cut
// the prompt short.
std::optional<std::string> askLevelName(LevelPrompts& prompts);
// Asks for a level name and loads that level (a name without a file gives the empty 0 x 0 level
// and writes nothing). A request to end the program at the prompt loads nothing.
void chooseLevel(LevelGrid& grid, std::string& levelName, LevelPrompts& prompts);
// The same, except that Escape at the prompt backs out: false, and neither the grid nor the name
// has changed.
bool chooseLevelOrEscape(LevelGrid& grid, std::string& levelName, LevelPrompts& prompts);
// Asks for a level name, a width at "X=" and a height at "Y=" (each asked again until it is 0 to
// 256), then makes the new level in memory; nothing is read or written on disk. A request to end
// the program at a prompt makes nothing.
void createLevel(LevelGrid& grid, std::string& levelName, LevelPrompts& prompts);
// The same, except that Escape at any of the three prompts backs out: false, and neither the grid
// nor the name has changed.
bool createLevelOrEscape(LevelGrid& grid, std::string& levelName, LevelPrompts& prompts);
}  // namespace brimstack

#endif
