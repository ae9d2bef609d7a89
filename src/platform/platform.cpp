// The prompts, shared by both backends on top of their typed-key input.
#include "platform/platform.h"

#include "platform/line_input.h"

namespace brimstack {

std::string Platform::readLine(std::string_view prompt) {
  return editLine(screen_, prompt, [this] { return waitTypedKey(); });
}

std::string Platform::inputLine(std::string_view prompt) { return firstTextItem(readLine(prompt)); }

int Platform::inputNumber(std::string_view prompt) {
  const std::string line = readLine(prompt);
  return isPrintableAscii(line) ? firstNumberItem(line) : -1;
}

}  // namespace brimstack
