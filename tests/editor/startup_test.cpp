// Start-up as a user meets it: the console banner, the level prompt on an empty window, the
// paging buttons built on the screen, and the first screen of the main loop.
#include "editor/startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "editor/status_panel.h"
#include "support/editor_session.h"
#include "support/screen_text.h"

namespace brimstack {
namespace {

using StartupTest = EditorSessionTest;

TEST_F(StartupTest, BannerHasEighteenLinesInTheirFrame) {
  platform.typeAtPrompt("1\r");
  run();
  const auto& lines = platform.console();
  ASSERT_EQ(lines.size(), 18u);
  const std::string border = "+---------------------------------+";
  EXPECT_EQ(std::count(lines.begin(), lines.end(), border), 4);
  for (int i : {0, 4, 8, 12}) EXPECT_EQ(lines[i], border);
  for (int i = 0; i < 13; ++i) {
    EXPECT_EQ(lines[i].size(), 35u) << i;
    if (i % 4 != 0) {
      EXPECT_TRUE(lines[i].front() == 'I' && lines[i].back() == 'I') << i;
    }
  }
  EXPECT_EQ(lines[13].size(), 16u);
  EXPECT_EQ(lines[14], " " + std::string(16, '\\') + std::string(17, '/'));
  EXPECT_EQ(lines[15], "       -=Brimstack Editor=-       ");
  EXPECT_EQ(lines[16], "  Have Fun editing yours levels!  ");
  EXPECT_EQ(lines[17], " " + std::string(16, '/') + std::string(17, '\\'));
  for (int i = 14; i < 18; ++i) EXPECT_EQ(lines[i].size(), 34u);
}

TEST_F(StartupTest, LevelPromptStandsAloneOnTheWindow) {
  run();  // nobody answers the prompt
  const Screen& screen = platform.screen();
  const std::string prompt = "Choice number level 1-9";
  EXPECT_EQ(textAtPixel(screen, 312, 312, static_cast<int>(prompt.size())), prompt);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const bool inPrompt = y >= 312 && y < 320 && x >= 312 && x < 312 + 8 * 23;
      if (!inPrompt) {
        ASSERT_EQ(screen.pixel(x, y), 0) << x << "," << y;
      }
    }
  }
}

TEST_F(StartupTest, PagingButtonsCarryTheirCaptions) {
  platform.typeAtPrompt("1\r");
  platform.addPoll(holding({}));
  run();
  const Screen& screen = platform.screen();
  EXPECT_EQ(textAtPixel(screen, 696, 104, 2), "Up");
  EXPECT_EQ(textAtPixel(screen, 688, 254, 4), "Down");
  EXPECT_EQ(state->upButtonImage.width(), 49);
  EXPECT_EQ(state->upButtonImage.height(), 17);
  // The blank button shows around the caption, so the button is more than the caption.
  EXPECT_NE(screen.pixel(681, 101), 0);
}

TEST_F(StartupTest, FirstScreenShowsTileZeroAndTheLevelsCorner) {
  writeLevel("1", 30, 30, 5);
  platform.typeAtPrompt("1\r");
  platform.addPoll(holding({}));
  bool checked = false;
  platform.onPoll([&](int polls) {
    if (polls != 0) return;
    checked = true;
    const Screen& screen = platform.screen();
    const auto tile0 = tileImage(*atlas, 0);
    const auto tile5 = tileImage(*atlas, 5);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        ASSERT_EQ(screen.pixel(650 + x, 450 + y), tile0[4 + 16 * y + x]);
        ASSERT_EQ(screen.pixel(26 + x, 26 + y), tile5[4 + 16 * y + x]);
      }
    }
    EXPECT_EQ(screen.pixel(400, 300), 7);  // the divider
  });
  run();
  EXPECT_TRUE(checked);
  EXPECT_EQ(state->levelName, "1");
  EXPECT_EQ(grid->mapH, 30);
  EXPECT_EQ(state->ezoneX, 1);
  EXPECT_EQ(state->ezoneY, 1);
}

// The folder's own name shows whole: beside the command when it fits there, else on the row
// above; the console names the whole path.
TEST_F(StartupTest, WithoutBKResourcesTheWindowSaysWhereItLookedAtThePromptAndAfter) {
  const std::string longest(kNoticeColumns, 'n');
  const struct {
    std::string folder;
    std::string row61;
    std::string row62;
  } cases[] = {
      {"nores", "", "no BKResources in nores (brimstack-level init .)"},
      {"levels-of-spring", "no BKResources in levels-of-spring", "(brimstack-level init .)"},
      {"Brimstack levels, the first thirty-odd", "Brimstack levels, the first thirty-odd",
       "(brimstack-level init .)"},
      {longest, longest, "(brimstack-level init .)"},
      {longest + "x", longest.substr(0, kNoticeColumns - 3) + "...", "(brimstack-level init .)"},
  };
  const auto padded = [](const std::string& text) {
    return text + std::string(kNoticeColumns - text.size(), ' ');
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    // A working folder of its own, beside the one the fixture laid out.
    const std::filesystem::path bare = folder_ / c.folder;
    std::filesystem::create_directory(bare);
    std::filesystem::current_path(bare);
    Session session;
    session.platform.typeAtPrompt("1\r");
    session.platform.addPoll(holding({}));
    std::string atPrompt;
    session.platform.onPoll([&](int taken) {
      if (taken != 0) return;
      for (const int row : {kRecoveryNoticeRow, kAdditionsNoticeRow}) {
        atPrompt += textAt(session.platform.screen(), row, 1, kNoticeColumns);
      }
    });
    runEditor(session.platform, *session.state, *session.grid, *session.atlas);
    const std::string rows[] = {
        textAt(session.platform.screen(), kRecoveryNoticeRow, 1, kNoticeColumns),
        textAt(session.platform.screen(), kAdditionsNoticeRow, 1, kNoticeColumns)};
    EXPECT_EQ(rows[0], padded(c.row61));
    EXPECT_EQ(rows[1], padded(c.row62));
    EXPECT_EQ(atPrompt, rows[0] + rows[1]);
    const std::u8string wide = std::filesystem::canonical(bare).u8string();
    const std::vector<std::string>& problems = session.platform.problems();
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems.front(), "no BKResources in " + std::string(wide.begin(), wide.end()) +
                                    ": brimstack-level init . there lays out the resources");
    std::filesystem::current_path(folder_);
  }
}

// A level named on the command line answers the start-up prompt as if its name had been typed:
// the same level, the same pixels but for row 62, which tells how it came, as the console does;
// and no key enters the typed queue. A name with no file yet gives the empty level, as typed.
TEST_F(StartupTest, ALevelNamedOnTheCommandLineOpensAsIfTyped) {
  writeLevel("03", 30, 12, 5);
  for (const std::string name : {"03", "NEW"}) {
    const std::unique_ptr<Session> typed = runScript({holding({})}, name + "\r");
    auto opened = std::make_unique<Session>();
    opened->platform.addPoll(holding({}));
    runEditor(opened->platform, *opened->state, *opened->grid, *opened->atlas, name);

    EXPECT_EQ(opened->state->levelName, name);
    EXPECT_EQ(opened->grid->mapH, typed->grid->mapH) << name;
    EXPECT_EQ(opened->grid->tilePlane, typed->grid->tilePlane) << name;
    const Screen& a = typed->platform.screen();
    const Screen& b = opened->platform.screen();
    const int noticeTop = 8 * (kAdditionsNoticeRow - 1);
    for (int y = 0; y < kScreenHeight; ++y) {
      if (y >= noticeTop && y < noticeTop + 8) continue;
      for (int x = 0; x < kScreenWidth; ++x) {
        ASSERT_EQ(a.pixel(x, y), b.pixel(x, y)) << name << " at " << x << "," << y;
      }
    }
    const std::string told = "opened LEVEL0" + name + ".RVL from the command line";
    EXPECT_EQ(textAt(b, kAdditionsNoticeRow, 1, static_cast<int>(told.size())), told);
    const auto& console = opened->platform.console();
    EXPECT_NE(std::find(console.begin(), console.end(),
                        "opening LEVEL0" + name + ".RVL, named on the command line"),
              console.end());
    EXPECT_TRUE(opened->platform.typedKeyQueue().empty()) << "a key was queued";
  }
}

}  // namespace
}  // namespace brimstack
