// The prompts, shared by both backends on top of their typed-key input.
#include "platform/platform.h"

#include "platform/line_input.h"

namespace brimstack {

namespace {

// A line that fails the printable ASCII check gives -1 and is never parsed.
int numberOf(const std::string& line) {
  return isPrintableAscii(line) ? firstNumberItem(line) : -1;
}

}  // namespace

std::optional<std::string> Platform::readLine(std::string_view prompt, bool escapable) {
  bool escaped = false;
  std::string line = editLine(
      screen_, prompt, [this] { return waitTypedKey(); }, escapable ? &escaped : nullptr);
  // With escapable false this cannot return nullopt: editLine was given no flag to set, and a
  // request to end is not looked at. inputLine and inputNumber rely on that when they dereference
  // the result unchecked.
  if (escaped || (escapable && terminationRequested())) return std::nullopt;
  return line;
}

std::string Platform::inputLine(std::string_view prompt) {
  return firstTextItem(*readLine(prompt, false));
}

int Platform::inputNumber(std::string_view prompt) { return numberOf(*readLine(prompt, false)); }

std::optional<std::string> Platform::inputLineOrEscape(std::string_view prompt) {
  const std::optional<std::string> line = readLine(prompt, true);
  if (!line) return std::nullopt;
  return firstTextItem(*line);
}

std::optional<int> Platform::inputNumberOrEscape(std::string_view prompt) {
  const std::optional<std::string> line = readLine(prompt, true);
  // Nullopt is kept for Escape or a request to end; an entered line that is not printable still
  // gives a value, -1.
  if (!line) return std::nullopt;
  return numberOf(*line);
}

}  // namespace brimstack
