// The typed-key queue, line editing with echo, and the item rules of the prompts.
#include "platform/line_input.h"

#include <algorithm>
#include <climits>

#include "platform/key_codes.h"

namespace brimstack {

void TypedKeyQueue::push(int code) {
  if (codes_.size() == kCapacity) codes_.pop_front();
  codes_.push_back(code);
}

int TypedKeyQueue::pop() {
  const int code = codes_.front();
  codes_.pop_front();
  return code;
}

std::string firstTextItem(std::string_view line) {
  size_t at = line.find_first_not_of(" \t");
  if (at == std::string_view::npos) return {};
  if (line[at] == '"') {
    const size_t close = line.find('"', at + 1);
    return std::string(
        line.substr(at + 1, close == std::string_view::npos ? close : close - at - 1));
  }
  const size_t comma = line.find(',', at);
  std::string item(line.substr(at, comma == std::string_view::npos ? comma : comma - at));
  // Trailing blanks before the comma are not part of the item either.
  while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.pop_back();
  return item;
}

int firstNumberItem(std::string_view line) {
  size_t at = line.find_first_not_of(" \t");
  if (at == std::string_view::npos) return 0;
  bool negative = false;
  if (line[at] == '+' || line[at] == '-') {
    negative = line[at] == '-';
    ++at;
  }
  long long value = 0;
  for (; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at) {
    value = value * 10 + (line[at] - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  return static_cast<int>(value);
}

std::vector<int> typedCodesForText(std::string_view utf8) {
  std::vector<int> codes;
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte < 127) {
      codes.push_back(byte);
    } else if ((byte & 0xC0) != 0x80) {
      codes.push_back(typed::Unprintable);  // one code per character: continuation bytes add none
    }
  }
  return codes;
}

bool isPrintableAscii(std::string_view line) {
  for (const char c : line) {
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) return false;
  }
  return true;
}

namespace {

// The line as the prompt shows it: a character that is not printable ASCII as "?".
std::string visibleLine(std::string line) {
  std::replace(line.begin(), line.end(), static_cast<char>(typed::Unprintable), '?');
  return line;
}

}  // namespace

std::string editLine(Screen& screen, std::string_view prompt, const std::function<int()>& nextKey,
                     bool* escaped) {
  screen.printText(prompt, Ending::None);
  const int row = screen.cursorRow();
  const int column = screen.cursorColumn();
  std::string line;
  size_t insertAt = 0;
  size_t shownLength = 0;
  for (;;) {
    const int code = nextKey();
    if (code < 0 || code == typed::Enter) break;
    if (code == typed::Escape && escaped != nullptr) {
      *escaped = true;
      break;
    }
    if (code == typed::Backspace) {
      if (insertAt == 0) continue;
      line.erase(--insertAt, 1);
    } else if (code == typed::extended(scan::Left)) {
      if (insertAt > 0) --insertAt;
      continue;
    } else if (code == typed::extended(scan::Right)) {
      if (insertAt < line.size()) ++insertAt;
      continue;
    } else if ((code >= 32 && code < 127) || code == typed::Unprintable) {
      line.insert(insertAt++, 1, static_cast<char>(code));
    } else {
      continue;  // function keys, the close box and other keys without a character
    }
    // Echo: the line again from the prompt's end, with blanks over what a deletion left behind.
    screen.locate(row, column);
    std::string shown = visibleLine(line);
    if (shown.size() < shownLength) shown.append(shownLength - shown.size(), ' ');
    screen.printText(shown, Ending::None);
    shownLength = line.size();
  }
  screen.locate(row, column);
  screen.printText(visibleLine(line), Ending::Newline);
  return line;
}

}  // namespace brimstack
