// The headless backend: scripted polls, the typed-key queue between polls and prompts, the
// recorded end of the program.
#include "platform/headless/headless_platform.h"

#include <gtest/gtest.h>

#include "platform/key_codes.h"

namespace brimstack {
namespace {

TEST(HeadlessPlatformTest, PollsComeInOrderThenTheScriptEnds) {
  HeadlessPlatform platform;
  ScriptedPoll poll;
  poll.mouse = {30, 40, 0, kLeftButton};
  poll.heldKeys = {scan::F5};
  platform.addPoll(poll);
  // Taking the poll also puts its held keys in force, so keyDown is asked only after getMouse.
  const MouseReading first = platform.getMouse();
  EXPECT_EQ(first.x, 30);
  EXPECT_TRUE(first.holds(kLeftButton));
  EXPECT_FALSE(first.holds(kRightButton));
  EXPECT_TRUE(platform.keyDown(scan::F5));
  EXPECT_FALSE(platform.keyDown(scan::F10));
  EXPECT_TRUE(platform.running());
  // With the script used up, getMouse gives -1 everywhere and drops F5. running() turns false, yet
  // there is no exit status because endProgram was not called.
  const MouseReading none = platform.getMouse();
  EXPECT_EQ(none.x, -1);
  EXPECT_EQ(none.buttons, -1);
  // No pointer holds no button, though -1 has every bit set.
  EXPECT_FALSE(none.hasPointer());
  EXPECT_FALSE(none.holds(kLeftButton));
  EXPECT_FALSE(platform.keyDown(scan::F5));
  EXPECT_FALSE(platform.running());
  EXPECT_FALSE(platform.exitStatus().has_value());
}

TEST(HeadlessPlatformTest, KeysTypedWhilePollingReachTheNextPrompt) {
  HeadlessPlatform platform;
  ScriptedPoll poll;
  poll.typedKeys = {'1', '2', '3'};
  platform.addPoll(poll);
  platform.typeAtPrompt("4,5\r");
  // The poll has to be taken before the prompt for its keys to be queued. The prompt reads them
  // ahead of its own typing, making "1234,5", and the item ends at the comma.
  platform.getMouse();
  EXPECT_EQ(platform.inputLine("Choice number level 1-9"), "1234");
}

TEST(HeadlessPlatformTest, EndProgramIsRecorded) {
  HeadlessPlatform platform;
  platform.consolePrint("banner");
  platform.endProgram(0);
  EXPECT_EQ(platform.exitStatus(), 0);
  EXPECT_FALSE(platform.running());
  ASSERT_EQ(platform.console().size(), 1u);
  EXPECT_EQ(platform.console()[0], "banner");
}

TEST(HeadlessPlatformTest, InputNumberTakesTheFirstItem) {
  HeadlessPlatform platform;
  platform.typeAtPrompt("-12abc\rx\r");
  // Each call uses up one line: "-12abc" stops at the letters, and "x" has no digits, so it gives
  // 0.
  EXPECT_EQ(platform.inputNumber("X="), -12);
  EXPECT_EQ(platform.inputNumber("Y="), 0);
}

}  // namespace
}  // namespace brimstack
