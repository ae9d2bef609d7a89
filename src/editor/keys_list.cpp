// The keys' table, and the list F1 draws from it over the map view in our 8 x 8 font.
#include "editor/keys_list.h"

#include <algorithm>
#include <array>

#include "drawing/screen_layout.h"
#include "editor/editor.h"
#include "editor/main_loop.h"
#include "platform/font8x8.h"

namespace brimstack {

namespace {

// In the order of the README's two tables, then the commands that have no row there yet.
constexpr std::array kKeyHelp = {
    KeyHelp{"left button", "left button", "pick a tile from a selector"},
    KeyHelp{"left button (hold and drag)", "left drag", "paint the map cells"},
    KeyHelp{"right button", "right button", "inspect a cell: tile, door"},
    KeyHelp{"middle button", "middle button", "link the door to this cell"},
    KeyHelp{"1, 2", "1, 2", "mark the copy block's corners"},
    KeyHelp{"3", "3", "copy the block's tiles"},
    KeyHelp{"4", "4", "paste the tiles at this cell"},
    KeyHelp{"Up / Down buttons", "Up, Down", "page the tiles by a row"},
    KeyHelp{"keypad \u2212 / +", "keypad - +", "page the tiles by a page"},
    KeyHelp{"arrow keys", "arrows", "scroll the map view a cell"},
    KeyHelp{"F5", "F5", "save the level"},
    KeyHelp{"F8", "F8", "new level: name, X=, Y="},
    KeyHelp{"F9", "F9", "load another level"},
    KeyHelp{"F10, or a left click on the house icon", "F10, house", "quit (no save on exit)"},
    KeyHelp{"Ctrl+Z", "Ctrl+Z", "undo the last step"},
    KeyHelp{"Ctrl+Y, or Ctrl+Shift+Z", "Ctrl+Y", "redo (also Ctrl+Shift+Z)"},
    KeyHelp{"mouse wheel", "wheel", "scroll; with Shift sideways"},
    KeyHelp{"Escape", "Escape", "back out of the F9, F8 prompt"},
    KeyHelp{"Ctrl+R", "Ctrl+R", "bring back kept work"},
    KeyHelp{"Ctrl+B", "Ctrl+B", "fill the block with the tile"},
    KeyHelp{"Ctrl+F", "Ctrl+F", "flood the area at the pointer"},
    KeyHelp{"Ctrl+Shift+F", "Ctrl+Shift+F", "replace its tile in the block"},
    KeyHelp{"left button (click or drag)", "mini-map", "centre the view on that cell"},
    KeyHelp{"Tab, Shift+Tab", "Tab/Shift+Tab", "the next or the previous door"},
    KeyHelp{"F2", "F2", "show or hide the door links"},
    KeyHelp{"F1", "F1", "show this list of keys"},
    KeyHelp{"Ctrl+C", "Ctrl+C", "copy the block with objects"},
    KeyHelp{"Ctrl+X", "Ctrl+X", "cut the block"},
    KeyHelp{"Ctrl+V", "Ctrl+V", "paste the block"},
    KeyHelp{"Ctrl+E", "Ctrl+E", "resize the level"},
    KeyHelp{"F3, Shift+F3", "F3, Shift+F3", "find the current tile"},
};

// Run only at compile time, by the assertion below, so a label or description that is too long
// stops the build. size() counts bytes, and drawText draws one glyph for each byte, so a character
// of several bytes takes several columns.
constexpr bool everyEntryFits() {
  for (const KeyHelp& key : kKeyHelp) {
    if (key.label.size() > size_t(kKeyLabelColumns) || key.does.size() > size_t(kKeyDoesColumns)) {
      return false;
    }
  }
  return true;
}
static_assert(everyEntryFits(), "each label and each line of what it does fits its column");

constexpr std::string_view kListTitle = "Keys and buttons";
constexpr std::string_view kListFooter = "Any key or click closes this list.";

// The list covers the framed map view exactly.
constexpr int kLeft = layout::mapViewX;
constexpr int kTop = layout::mapViewY;
// Serves as both width and height, so the list is a square.
constexpr int kSide = kTileSize * (layout::viewCols + 2);
constexpr int kMargin = 4;
// A line of the list every 10 pixels: two rows of space between lines of the 8 x 8 font.
constexpr int kLinePitch = 10;
// Eight pixels a character, with one blank between the two columns.
static_assert(kKeyLabelColumns + 1 + kKeyDoesColumns <= (kSide - 2 * kMargin) / 8,
              "a line of the list fits across the map view");
// Adds up the steps drawList takes: 2 above the title, 16 down to the first entry, 10 for each
// entry, a gap of 8 and the footer's 8. The 31 entries make 344 pixels. A changed step there has
// to be changed here too.
static_assert(2 + 16 + kLinePitch * int(kKeyHelp.size()) + 8 + 8 <= kSide - 2 * kMargin,
              "the whole list fits down the map view");

constexpr int kTextColour = 15;
constexpr int kBackground = 0;

// Paints background pixels as well as ink, and neither clips nor wraps: the assertions above keep
// the list's lines inside its box. The cast keeps bytes above 127 from becoming negative glyph
// codes.
void drawText(Screen& screen, int x, int y, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const std::array<uint8_t, 8>& glyph = glyphFor(static_cast<unsigned char>(text[i]));
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 8; ++column) {
        // The top bit is the leftmost pixel: a row of 0xC0 inks columns 0 and 1.
        const bool ink = (glyph[size_t(row)] & (0x80 >> column)) != 0;
        screen.setPixel(x + 8 * int(i) + column, y + row, ink ? kTextColour : kBackground);
      }
    }
  }
}

void drawList(Screen& screen) {
  // The far corner is the last pixel watchKeysList saves, so closing the list can put back all
  // that the box covers.
  screen.drawLine(kLeft, kTop, kLeft + kSide - 1, kTop + kSide - 1, kBackground,
                  LineShape::FilledBox);
  screen.drawLine(kLeft + 1, kTop + 1, kLeft + kSide - 2, kTop + kSide - 2, kTextColour,
                  LineShape::Box);
  int y = kTop + kMargin + 2;
  const int x = kLeft + kMargin;
  drawText(screen, x, y, kListTitle);
  y += 16;
  for (const std::string& line : keyHelpLines()) {
    drawText(screen, x, y, line);
    y += kLinePitch;
  }
  // y already stands one pitch below the last entry, and the 8 sets the footer apart.
  drawText(screen, x, y + 8, kListFooter);
}

// Bit n stands for scan code n, and bit 0 stays clear. scan::Count may not pass 128, since set()
// throws beyond the bitset's size.
std::bitset<128> heldKeys(Platform& platform) {
  std::bitset<128> held;
  for (int code = 1; code < scan::Count; ++code) held.set(size_t(code), platform.keyDown(code));
  return held;
}

// Without a pointer no button counts as held, so the wait in Closing cannot hang on one.
int heldButtons(const PollInput& input) {
  return input.mouse.hasPointer() ? input.mouse.buttons : 0;
}

}  // namespace

std::span<const KeyHelp> keyHelp() { return kKeyHelp; }

// Pads each label with blanks to one past its column, so that all descriptions start at the same
// place. A longer label would be cut by resize, which everyEntryFits rules out.
std::vector<std::string> keyHelpLines() {
  std::vector<std::string> lines;
  for (const KeyHelp& key : kKeyHelp) {
    std::string line(key.label);
    line.resize(kKeyLabelColumns + 1, ' ');
    line += key.does;
    lines.push_back(std::move(line));
  }
  return lines;
}

// Stays true through Closing, which keeps the closing key from the editor until it is let go.
bool pollGoesToKeysList(const Editor& editor, const PollInput& input) {
  return editor.state.keysList.phase != KeysList::Phase::Hidden ||
         std::find(input.shortcuts.begin(), input.shortcuts.end(), Shortcut::ShowKeys) !=
             input.shortcuts.end();
}

// One step of Hidden, Shown, Closing and back to Hidden. Call it only for polls that
// pollGoesToKeysList claims, because in Hidden it opens the list without looking at the shortcuts.
void watchKeysList(Editor& editor, const PollInput& input) {
  KeysList& list = editor.state.keysList;
  Screen& screen = editor.screen();
  const std::bitset<128> held = heldKeys(editor.platform);
  const int buttons = heldButtons(input);
  // A wheel turned over the list scrolls nothing, then or later.
  editor.platform.takeWheelSteps();
  // Taken in every phase but heeded only in Shown, where it closes the list even if the held keys
  // and buttons show no change.
  const bool tapped = editor.platform.takePress();
  switch (list.phase) {
    case KeysList::Phase::Hidden:
      // The pixels are kept row by row, so x 3, y 2 is at 2 * kSide + 3. This has to come before
      // drawList paints over them.
      list.under.assign(size_t(kSide) * size_t(kSide), 0);
      for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
          list.under[size_t(y) * size_t(kSide) + size_t(x)] = screen.pixel(kLeft + x, kTop + y);
        }
      }
      drawList(screen);
      list.phase = KeysList::Phase::Shown;
      break;
    case KeysList::Phase::Shown: {
      // Only what was up at the last poll counts as pressed, so the F1 still down from opening the
      // list does not close it. With buttons going from 1 to 3, 3 & ~1 leaves 2, a new press.
      const bool pressed = tapped || (held & ~list.held).any() || (buttons & ~list.buttons) != 0 ||
                           !input.shortcuts.empty();
      // Leaves the switch, not the function, so the held state is still recorded below.
      if (!pressed) break;
      for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
          screen.setPixel(kLeft + x, kTop + y, list.under[size_t(y) * size_t(kSide) + size_t(x)]);
        }
      }
      list.under.clear();
      list.phase = KeysList::Phase::Closing;
      // A press already let go by this poll ends Closing at once.
      [[fallthrough]];
    }
    case KeysList::Phase::Closing:
      // The key or button that closed the list acts on nothing: the editor has the polls again
      // once every one is let go.
      if (held.none() && buttons == 0) list.phase = KeysList::Phase::Hidden;
      break;
  }
  // Recorded in every phase, the opening poll included, as the next poll's measure of what is
  // newly pressed.
  list.held = held;
  list.buttons = buttons;
}

}  // namespace brimstack
