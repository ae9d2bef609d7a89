// The typed-key queue and the prompt rules both backends share: the queue keeps the newest 15
// presses; a prompt line is edited with echo on the screen; its first item is taken by the rules
// of the old BASIC INPUT statement.
#ifndef BRIMSTACK_PLATFORM_LINE_INPUT_H
#define BRIMSTACK_PLATFORM_LINE_INPUT_H

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"

namespace brimstack {

class TypedKeyQueue {
 public:
  static constexpr size_t kCapacity = 15;
  // Adds a press; the oldest is dropped when the queue already holds 15.
  void push(int code);
  bool empty() const { return codes_.empty(); }
  size_t size() const { return codes_.size(); }
  int pop();
  void clear() { codes_.clear(); }

 private:
  std::deque<int> codes_;
};

// The first item of a typed line as text: leading blanks dropped, ending at the first comma; an
// item that starts with a double quote runs to the closing quote (or the line's end) without them.
std::string firstTextItem(std::string_view line);
// The first item (ending at a blank, tab or comma) as a decimal integer with optional sign; 0 when
// it does not begin with a number. Values beyond 32 bits saturate.
int firstNumberItem(std::string_view line);

// The typed-key codes for text as a window delivers it (UTF-8): printable ASCII as itself, and
// each other character (an accented letter, a control character) as typed::Unprintable, so that
// a prompt can refuse the answer rather than drop the letter unseen.
std::vector<int> typedCodesForText(std::string_view utf8);
// True when every byte of the line is printable ASCII (32..126).
bool isPrintableAscii(std::string_view line);

// Prints the prompt at the cursor, then reads keys from nextKey until Enter, echoing the line
// after the prompt; Backspace deletes before the insertion point, Left and Right move it, other
// extended codes are ignored; typed::Unprintable enters the line as that byte, shown as "?". The
// cursor then goes to column 1 of the next row. nextKey returns a typed-key code; when it
// returns a negative value (no more input), the line ends as if Enter. When escaped is given,
// typed::Escape ends the line too and sets it; otherwise Escape is ignored like other keys.
std::string editLine(Screen& screen, std::string_view prompt, const std::function<int()>& nextKey,
                     bool* escaped = nullptr);

}  // namespace brimstack

#endif
