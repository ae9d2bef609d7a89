// Forwards the level commands' prompts to the platform.
#include "editor/platform_prompts.h"

#include <algorithm>

#include "platform/screen.h"

namespace brimstack {

namespace {

// A prompt asked again in its place must not show the tail of the answer it refused, so each
// prompt starts on a row that is blank from the cursor to the right edge. The first time a
// prompt is asked the screen has just been cleared, so this changes no pixel then.
void blankRestOfRow(Screen& screen) {
  const int row = screen.cursorRow();
  const int column = screen.cursorColumn();
  const int blanks = std::max(0, kTextColumns - column + 1);
  screen.printText(std::string(static_cast<size_t>(blanks), ' '), Ending::None);
  screen.locate(row, column);
}

}  // namespace

void PlatformPrompts::locate(int row, int column) { platform_.screen().locate(row, column); }

std::string PlatformPrompts::inputLine(std::string_view prompt) {
  blankRestOfRow(platform_.screen());
  return platform_.inputLine(prompt);
}

int PlatformPrompts::inputNumber(std::string_view prompt) {
  blankRestOfRow(platform_.screen());
  return platform_.inputNumber(prompt);
}

std::optional<std::string> PlatformPrompts::inputLineOrEscape(std::string_view prompt) {
  blankRestOfRow(platform_.screen());
  return platform_.inputLineOrEscape(prompt);
}

std::optional<int> PlatformPrompts::inputNumberOrEscape(std::string_view prompt) {
  blankRestOfRow(platform_.screen());
  return platform_.inputNumberOrEscape(prompt);
}

}  // namespace brimstack
