// The status panel on text rows 50 to 56, the panel captions on row 51, and the line on row 60
// that tells of a save that did not happen.
#ifndef BRIMSTACK_EDITOR_STATUS_PANEL_H
#define BRIMSTACK_EDITOR_STATUS_PANEL_H

#include <string_view>

#include "editor/editor_state.h"
#include "level/level_grid.h"
#include "platform/screen.h"

namespace brimstack {

constexpr std::string_view kUpCaption = "Tiles Screen UP    ";
constexpr std::string_view kDownCaption = "Tiles Screen DOWN";
constexpr std::string_view kMapCaption = "Game Map           ";
constexpr std::string_view kTileSelectorCaption = "Tiles Selector     ";
constexpr std::string_view kMonsterSelectorCaption = "Monster Selector   ";

// Prints the six rows of the panel (row 53 stays as it is).
void drawStatusPanel(Screen& screen, const LevelGrid& grid, const EditorState& state);
// Prints a caption at row 51, column 1, then a newline.
void printCaption(Screen& screen, std::string_view caption);

// The notice lines: a save that did not happen, a kept recovery of the level, and the newest
// notice of the additions. They lie below
// everything the panels and prompts draw, and within the left half so that they never cross the
// divider.
constexpr int kSaveProblemRow = 60;
constexpr int kRecoveryNoticeRow = 61;
// The newest notice of the commands beyond the original keys (another editor has the level open,
// what Ctrl+R did).
constexpr int kAdditionsNoticeRow = 62;
constexpr int kNoticeColumns = 50;
// Prints the text on its notice row from column 1, cut to the row's width; empty text blanks it.
void drawNoticeLine(Screen& screen, int row, std::string_view text);
// The additions' notice: its last line on its own row; a line before it (a notice too long for
// one row, such as the folder without BKResources) on the recovery-notice row above, unless that
// row holds a recovery notice, which matters more. Rows the notice leaves free are blanked.
void drawAdditionsNotice(Screen& screen, std::string_view text, std::string_view recoveryNotice);

}  // namespace brimstack

#endif
