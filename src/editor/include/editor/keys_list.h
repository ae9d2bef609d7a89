// Every key and button of the editor in one table, which F1 shows over the map view and --help
// prints, and which the README's tables are held to; and the list's life on the screen: F1 opens
// it, the next key or click closes it and the map view comes back as it was.
#ifndef BRIMSTACK_EDITOR_KEYS_LIST_H
#define BRIMSTACK_EDITOR_KEYS_LIST_H

#include <bitset>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brimstack {

struct Editor;
struct PollInput;

struct KeyHelp {
  std::string_view input;  // as the README's tables name it
  std::string_view label;  // the list's first column, at most kKeyLabelColumns letters
  std::string_view does;   // the second, at most kKeyDoesColumns letters
};

constexpr int kKeyLabelColumns = 13;
constexpr int kKeyDoesColumns = 29;

std::span<const KeyHelp> keyHelp();
// The list as lines of text: a label column and a column of what each does.
std::vector<std::string> keyHelpLines();

// The list on screen: where it stands over the map view (its frame included) and what it hides.
struct KeysList {
  enum class Phase { Hidden, Shown, Closing };
  Phase phase = Phase::Hidden;
  std::vector<uint8_t> under;  // the pixels the list covers, to give back on closing
  std::bitset<128> held;       // the keys held at the last poll, so that only a new press counts
  int buttons = 0;
};

// True when this poll belongs to the list: it is up (or its closing key is still held), or the
// poll's F1 opens it. Such a poll does nothing else.
bool pollGoesToKeysList(const Editor& editor, const PollInput& input);
// Opens, keeps or closes the list on this poll's input: a key pressed or a button clicked since
// it opened closes it and puts the map view's pixels back; the poll after every key and button is
// let go goes to the editor again.
void watchKeysList(Editor& editor, const PollInput& input);

}  // namespace brimstack

#endif
