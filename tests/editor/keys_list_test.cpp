// F1's list of keys through whole runs: it stands over the map view in our font, the next key or
// click closes it without acting, and the map view comes back pixel for pixel.
#include "editor/keys_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "support/editor_session.h"
#include "support/screen_text.h"

namespace brimstack {
namespace {

using KeysListTest = EditorSessionTest;

ScriptedPoll withShortcut(Shortcut shortcut, std::set<int> keys = {}) {
  ScriptedPoll poll;
  poll.mouse = MouseReading{380, 560, 0, 0};
  poll.shortcuts = {shortcut};
  poll.heldKeys = std::move(keys);
  return poll;
}

TEST_F(KeysListTest, F1ShowsEveryKeyOverTheMapViewUntilAKeyOrClick) {
  writeLevel("1", 30, 30, 5);
  const struct {
    const char* label;
    std::vector<ScriptedPoll> closing;  // three polls: pressed, then held
  } closings[] = {
      {"a key (the right arrow, which would scroll)", std::vector(3, holding({scan::Right}))},
      {"a click on the map (which would paint)",
       std::vector(3, at(mapCellX(2), mapCellY(2), kLeftButton))},
      {"F1 again", {withShortcut(Shortcut::ShowKeys, {59}), holding({59}), holding({59})}},
  };
  for (const auto& c : closings) {
    Session session;
    session.platform.typeAtPrompt("1\r");
    // F1 is let go at once; the closing input is held for three polls, then let go.
    std::vector<ScriptedPoll> polls = {holding({}), withShortcut(Shortcut::ShowKeys, {59}),
                                       holding({})};
    polls.insert(polls.end(), c.closing.begin(), c.closing.end());
    polls.insert(polls.end(), {holding({}), holding({})});
    for (const ScriptedPoll& poll : polls) session.platform.addPoll(poll);
    std::vector<std::vector<uint8_t>> frames;
    Screen shown;
    session.platform.onPoll([&](int taken) {
      const auto pixels = session.platform.screen().pixels();
      frames.emplace_back(pixels.begin(), pixels.end());
      if (taken == 3) shown = session.platform.screen();  // the list, before the closing input
    });
    runEditor(session.platform, *session.state, *session.grid, *session.atlas);
    ASSERT_EQ(frames.size(), 9u) << c.label;  // the last after the script has run out

    // The list: its title, then a line for every key and button, in the map view's place.
    EXPECT_EQ(textAtPixel(shown, 14, 16, 16), "Keys and buttons") << c.label;
    const std::vector<std::string> lines = keyHelpLines();
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(textAtPixel(shown, 14, 32 + 10 * int(i), int(lines[i].size())), lines[i])
          << c.label << ": line " << i;
    }
    // Outside the framed map view nothing changed.
    const std::vector<uint8_t>& before = frames[1];
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        if (x >= 10 && x < 362 && y >= 10 && y < 362) continue;
        ASSERT_EQ(shown.pixel(x, y), before[size_t(y * kScreenWidth + x)]) << x << "," << y;
      }
    }
    // Closed: every frame after it is the one before F1, the view where it was, no cell painted.
    for (size_t i = 4; i < frames.size(); ++i) {
      EXPECT_TRUE(frames[i] == before) << c.label << ": frame " << i;
    }
    EXPECT_EQ(session.state->ezoneX, 1) << c.label;
    EXPECT_EQ(session.grid->tilePlane[2][2], 5) << c.label;
    EXPECT_TRUE(session.platform.typedKeyQueue().empty()) << c.label;
  }
}

}  // namespace
}  // namespace brimstack
