// The status panel read back from the screen's text grid, column by column.
#include "editor/status_panel.h"

#include <gtest/gtest.h>

#include "platform/key_codes.h"
#include "support/editor_session.h"
#include "support/screen_text.h"

namespace brimstack {
namespace {

using StatusPanelTest = EditorSessionTest;

std::string spaces(int count) { return std::string(static_cast<size_t>(count), ' '); }

TEST_F(StatusPanelTest, WorkedLayout) {
  grid->mapH = 100;
  grid->mapV = 20;
  state->currentTile = 5;
  Screen& screen = platform.screen();
  // Colour 9 fills text rows 50 to 56 (y 392 to 447) first, so any pixel the panel leaves alone
  // still reads 9.
  screen.drawLine(0, 392, 799, 447, 9, LineShape::FilledBox);
  drawStatusPanel(screen, *grid, *state);
  // Values start at columns 1, 15, 29 and so on, in zones of 14; the 12 characters of "Map H,V-
  // 100" get 2 blanks. The last value is followed by 14 blanks.
  EXPECT_EQ(textAt(screen, 50, 1, 49),
            "Map H,V- 100" + spaces(2) + " 20" + spaces(11) + "Tile- 5" + spaces(14));
  EXPECT_EQ(textAt(screen, 51, 1, 37), "EZoneX- 1" + spaces(5) + "EZoneY- 1" + spaces(14));
  EXPECT_EQ(textAt(screen, 52, 1, 44), "Curent Edit H,V- 0" + spaces(10) + " 0" + spaces(14));
  EXPECT_EQ(textAt(screen, 54, 1, 58),
            "Curent Select DOOR cardinate H,V 0" + spaces(8) + " 0" + spaces(14));
  EXPECT_EQ(textAt(screen, 55, 1, 30), "Door exit- 0" + spaces(2) + " 0" + spaces(14));
  EXPECT_EQ(textAt(screen, 56, 1, 72), "Copy H,V 0" + spaces(4) + " 0--- 0" + spaces(7) + " 0" +
                                           spaces(12) + " 0" + spaces(12) + " 0" + spaces(14));
  EXPECT_EQ(screen.pixel(0, 416), 9);       // row 53 keeps what it had
  EXPECT_EQ(screen.pixel(8 * 49, 392), 9);  // nothing printed on row 50 past the blank
}

// "Door exit- 256" fills its 14 columns exactly, so the next value skips a whole zone and starts
// at column 29.
TEST_F(StatusPanelTest, WideValuesMoveToLaterZones) {
  Screen& screen = platform.screen();
  state->doorSelection.exitCell = {256, 256};
  // Four different numbers show the order on row 56: each corner's second number comes before its
  // first, giving 3, 2, 8, 11.
  state->copyRegion = {{2, 3}, {11, 8}};
  drawStatusPanel(screen, *grid, *state);
  EXPECT_EQ(textAt(screen, 55, 1, 46), "Door exit- 256" + spaces(14) + " 256" + spaces(14));
  EXPECT_EQ(textAt(screen, 56, 20, 2), " 3");
  EXPECT_EQ(textAt(screen, 56, 29, 2), " 2");
  EXPECT_EQ(textAt(screen, 56, 43, 2), " 8");
  EXPECT_EQ(textAt(screen, 56, 57, 17), " 11" + spaces(14));
}

// The blanks after "Tile- 5" must wipe the last two digits of 877.
TEST_F(StatusPanelTest, ShorterValuesLeaveNoStaleDigits) {
  Screen& screen = platform.screen();
  state->currentTile = 877;
  drawStatusPanel(screen, *grid, *state);
  state->currentTile = 5;
  // The minus sign takes the column that a positive value leaves blank.
  state->ezoneY = -1;
  drawStatusPanel(screen, *grid, *state);
  EXPECT_EQ(textAt(screen, 50, 29, 21), "Tile- 5" + spaces(14));
  EXPECT_EQ(textAt(screen, 51, 15, 9), "EZoneY--1");
}

TEST_F(StatusPanelTest, MapCaptionStaysWhileTheButtonIsHeld) {
  writeLevel("1", 30, 30);
  platform.typeAtPrompt("1\r");
  platform.addPoll(holding({}));  // an idle poll prints the panel
  platform.addPolls(at(43, 30, kLeftButton), 2);
  std::string row51;
  // By now the idle poll and both held ones have been handled.
  platform.onPoll([&](int polls) {
    if (polls == 3) row51 = textAt(platform.screen(), 51, 1, 37);
  });
  run();
  // The caption and its blanks cover columns 1 to 19, so only the tail of "EZoneY- 1" shows; a
  // panel redrawn during the hold would bring "EZoneX- 1" back.
  EXPECT_EQ(row51, "Game Map           " + std::string("Y- 1") + spaces(14));
}

}  // namespace
}  // namespace brimstack
