// The commands that choose, create and save a level: the level prompt at row 40, column 40, the
// width and height prompts below it, and the save on F5.
#ifndef BRIMSTACK_LEVEL_LEVEL_COMMANDS_H
#define BRIMSTACK_LEVEL_LEVEL_COMMANDS_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "level/file_io.h"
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
};

constexpr int kLevelPromptRow = 40;
constexpr int kWidthPromptRow = 41;
constexpr int kHeightPromptRow = 42;
constexpr int kPromptColumn = 40;
constexpr std::string_view kLevelPromptText = "Choice number level 1-9";
constexpr std::string_view kWidthPromptText = "X=";
constexpr std::string_view kHeightPromptText = "Y=";

// The longest file name the file systems we run on take (in bytes).
constexpr size_t kMaxFileNameBytes = 255;

// The level name becomes part of a file name in the working directory, so it may hold printable
// ASCII only: no path separator ("/" or "\"), nothing else the system refuses in file names
// (isReservedInFileNames: on Windows also < > : " | ? *), no NUL or other control character, and
// no letter beyond ASCII (the prompt shows those as "?", so the name typed would not be the name
// seen). Its file name must also fit the file system, and must not end in what the system would
// drop (a dot or space on Windows), so that the level is saved under the name typed.
bool isAcceptableLevelName(std::string_view name);

// Asks for a level name and loads that level.
void chooseLevel(LevelGrid& grid, std::string& levelName, LevelPrompts& prompts);
// The same, except that Escape at the prompt backs out: false, and neither the grid nor the name
// has changed.
bool chooseLevelOrEscape(LevelGrid& grid, std::string& levelName, LevelPrompts& prompts);
// Makes an empty level of the grid's current mapH by mapV: clears the grid, builds its header,
// draws its border. Cells beyond 128 keep what they held.
void newLevel(LevelGrid& grid);
// Asks for a level name, a width at "X=" and a height at "Y=" (each asked again until it is 0 to
// 256), then makes the new level in memory; nothing is read or written on disk.
void createLevel(LevelGrid& grid, std::string& levelName, LevelPrompts& prompts);
// The same, except that Escape at any of the three prompts backs out: false, and neither the grid
// nor the name has changed.
bool createLevelOrEscape(LevelGrid& grid, std::string& levelName, LevelPrompts& prompts);
// Saves the level under the name typed last, unless the last load refused that file; says why
// when the file does not now hold the level.
// In the working folder held open, or in "." opened now.
WriteOutcome saveCommand(const Folder& folder, const LevelGrid& grid, const std::string& levelName);
WriteOutcome saveCommand(const LevelGrid& grid, const std::string& levelName);

}  // namespace brimstack

#endif
