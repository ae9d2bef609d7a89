// The status panel. Each row ends with a 14-space blank, so a value that gets shorter leaves no
// stale digits behind; the copy row prints each corner's V before its H.
#include "editor/status_panel.h"

#include <string>

namespace brimstack {

namespace {

constexpr std::string_view kBlank = "              ";
constexpr int kCaptionRow = 51;

}  // namespace

// Each row is placed by its own locate, so the panel can be redrawn over itself; row 53 is not
// touched.
void drawStatusPanel(Screen& screen, const LevelGrid& grid, const EditorState& state) {
  screen.locate(50, 1);
  screen.printText("Map H,V-", Ending::None);
  screen.printNumber(grid.mapH, Ending::NextZone);
  screen.printNumber(grid.mapV, Ending::NextZone);
  screen.printText("Tile-", Ending::None);
  screen.printNumber(state.currentTile, Ending::None);
  screen.printText(kBlank, Ending::Newline);

  screen.locate(51, 1);
  screen.printText("EZoneX-", Ending::None);
  screen.printNumber(state.ezoneX, Ending::NextZone);
  screen.printText("EZoneY-", Ending::None);
  screen.printNumber(state.ezoneY, Ending::None);
  screen.printText(kBlank, Ending::Newline);

  screen.locate(52, 1);
  screen.printText("Curent Edit H,V-", Ending::None);
  screen.printNumber(state.editCell.h, Ending::NextZone);
  screen.printNumber(state.editCell.v, Ending::None);
  screen.printText(kBlank, Ending::Newline);

  screen.locate(54, 1);
  screen.printText("Curent Select DOOR cardinate H,V", Ending::None);
  screen.printNumber(state.doorSelection.doorCell.h, Ending::NextZone);
  screen.printNumber(state.doorSelection.doorCell.v, Ending::None);
  screen.printText(kBlank, Ending::Newline);

  screen.locate(55, 1);
  screen.printText("Door exit-", Ending::None);
  screen.printNumber(state.doorSelection.exitCell.h, Ending::NextZone);
  screen.printNumber(state.doorSelection.exitCell.v, Ending::None);
  screen.printText(kBlank, Ending::Newline);

  const CopyRegion& copy = state.copyRegion;
  screen.locate(56, 1);
  screen.printText("Copy H,V", Ending::None);
  // These two zeros are constants and do not come from the copy region.
  screen.printNumber(0, Ending::NextZone);
  screen.printNumber(0, Ending::None);
  screen.printText("---", Ending::None);
  // With corner1 at H 3, V 7 and corner2 at H 5, V 9, the row reads 7, 3, 9, 5 after the dashes.
  screen.printNumber(copy.corner1.v, Ending::NextZone);
  screen.printNumber(copy.corner1.h, Ending::NextZone);
  screen.printNumber(copy.corner2.v, Ending::NextZone);
  screen.printNumber(copy.corner2.h, Ending::None);
  screen.printText(kBlank, Ending::Newline);
}

// Shares row 51 with the EZoneX line, so the caption and drawStatusPanel write over each other,
// and whichever ran last shows. No blank follows the caption here.
void printCaption(Screen& screen, std::string_view caption) {
  screen.locate(kCaptionRow, 1);
  screen.printText(caption, Ending::Newline);
}

// Always prints kNoticeColumns bytes, cutting longer text and padding shorter text with spaces. An
// empty text therefore wipes the row, which is how a notice is cleared. The cut counts bytes, so
// it can fall inside a UTF-8 character.
void drawNoticeLine(Screen& screen, int row, std::string_view text) {
  std::string line(text.substr(0, kNoticeColumns));
  line.resize(kNoticeColumns, ' ');
  screen.locate(row, 1);
  screen.printText(line, Ending::None);
}

// Text holding a line feed is split at its last one: the part after it goes on the additions' row,
// the part before it on the recovery row.
void drawAdditionsNotice(Screen& screen, std::string_view text, std::string_view recoveryNotice) {
  const size_t lineBreak = text.rfind('\n');
  const bool twoRows = lineBreak != std::string_view::npos;
  drawNoticeLine(screen, kAdditionsNoticeRow, twoRows ? text.substr(lineBreak + 1) : text);
  // A recovery notice keeps its row, and the first part of a two-row text is then not shown.
  // Otherwise the row is drawn even for one-row text, which wipes the upper half of an earlier
  // two-row notice.
  if (recoveryNotice.empty()) {
    drawNoticeLine(screen, kRecoveryNoticeRow, twoRows ? text.substr(0, lineBreak) : "");
  }
}

}  // namespace brimstack
