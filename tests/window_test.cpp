// The real window under Xvfb against the headless backend: the same start-up must give the same
// pixels, and F10 must end the process with status 0.
#include <gtest/gtest.h>

#include "platform/key_codes.h"
#include "tests/editor_session.h"
#include "tests/window_session.h"

namespace brimstack {
namespace {

using namespace std::chrono_literals;
using WindowTest = EditorSessionTest;

TEST_F(WindowTest, StartUpMatchesTheHeadlessScreenAndF10Ends) {
  writeLevel("1", 30, 30, 5);
  // What the headless backend shows at the prompt, and after "1" and one idle poll.
  const RgbImage atPrompt = screenToRgb(runScript({}, "")->platform.screen());
  RgbImage firstPoll;
  {
    Session session;
    session.platform.typeAtPrompt("1\r");
    session.platform.addPoll(holding({}));
    session.platform.addPoll(holding({}));
    session.platform.onPoll([&](int polls) {
      if (polls == 1) firstPoll = screenToRgb(session.platform.screen());
    });
    runEditor(session.platform, *session.state, *session.grid, *session.atlas);
  }

  XvfbServer server;
  EditorWindow window(server, BRIMSTACK_EDITOR, folder_);
  EXPECT_EQ(window.waitForPicture(atPrompt, 10s), 0);
  window.focus();
  window.movePointer(380, 560);
  window.typeText("1");
  window.holdKey("Return", 50ms);
  EXPECT_EQ(window.waitForPicture(firstPoll, 10s), 0);
  window.holdKey("F10", 200ms);
  EXPECT_EQ(window.waitForExit(5s), 0);
  EXPECT_NE(window.consoleOutput().find("       -=Brimstack Editor=-       \n"), std::string::npos);
}

}  // namespace
}  // namespace brimstack
