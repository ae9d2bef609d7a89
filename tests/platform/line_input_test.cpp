// The prompts' item rules, the typed-key queue and line editing with echo.
#include "platform/line_input.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "support/screen_text.h"

namespace brimstack {
namespace {

TEST(LineInputTest, FirstTextItem) {
  struct Case {
    const char* line;
    const char* item;
  };
  const Case cases[] = {
      {"4,5", "4"}, {"   12", "12"},    {"\"a,b\",c", "a,b"}, {"  \"x y", "x y"},
      {"", ""},     {"abc  ,d", "abc"}, {"7", "7"},           {",", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(firstTextItem(c.line), c.item) << c.line;
}

TEST(LineInputTest, FirstNumberItem) {
  struct Case {
    const char* line;
    int value;
  };
  const Case cases[] = {
      {"-12abc", -12},
      {"x", 0},
      {"  30", 30},
      {"+7", 7},
      {"20,15", 20},
      {"5 6", 5},
      {"", 0},
      {"-", 0},
      {"99999999999", 2147483647},
      {"-99999999999", -2147483647 - 1},
  };
  for (const Case& c : cases) EXPECT_EQ(firstNumberItem(c.line), c.value) << c.line;
}

TEST(LineInputTest, QueueKeepsTheFifteenNewest) {
  TypedKeyQueue queue;
  for (int i = 1; i <= 20; ++i) queue.push(i);
  EXPECT_EQ(queue.size(), 15u);
  EXPECT_EQ(queue.pop(), 6);
}

TEST(LineInputTest, EditingWithBackspaceArrowsAndIgnoredKeys) {
  Screen screen;
  screen.locate(40, 40);
  std::deque<int> keys = {'1',
                          '2',
                          typed::Backspace,
                          '3',
                          typed::extended(scan::Left),
                          '9',
                          typed::extended(scan::F5),
                          typed::CloseRequest,
                          typed::Enter};
  const std::string line = editLine(screen, "Choice number level 1-9", [&] {
    const int key = keys.front();
    keys.pop_front();
    return key;
  });
  EXPECT_EQ(line, "193");
  EXPECT_EQ(screen.cursorRow(), 41);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

// Text from the window arrives as UTF-8: printable ASCII stays itself, every other character
// (accented, a euro sign, a tab) becomes one unprintable code, which the line keeps and shows as
// "?" so that the answer can be refused rather than read as something else.
TEST(LineInputTest, CharactersBeyondPrintableAsciiStayInTheLineAsUnprintable) {
  constexpr int U = typed::Unprintable;
  const std::vector<int> codes = typedCodesForText("a\xC3\xA9\xE2\x82\xAC\tZ");
  EXPECT_EQ(codes, (std::vector<int>{'a', U, U, U, 'Z'}));
  Screen screen;
  std::deque<int> keys(codes.begin(), codes.end());
  const std::string line = editLine(screen, "X=", [&] {
    if (keys.empty()) return -1;
    const int key = keys.front();
    keys.pop_front();
    return key;
  });
  EXPECT_EQ(line, "a\x7F\x7F\x7FZ");
  EXPECT_FALSE(isPrintableAscii(line));
  EXPECT_EQ(textAt(screen, 1, 1, 7), "X=a???Z");
}

TEST(LineInputTest, EndOfInputEndsTheLine) {
  Screen screen;
  std::deque<int> keys = {'a', 'b'};
  const std::string line = editLine(screen, "X=", [&] {
    if (keys.empty()) return -1;
    const int key = keys.front();
    keys.pop_front();
    return key;
  });
  EXPECT_EQ(line, "ab");
}

}  // namespace
}  // namespace brimstack
