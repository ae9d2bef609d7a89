// Reads text back from the screen's pixels through the font, for tests that check what a user
// would read at a row and column of the text grid.
#ifndef BRIMSTACK_TEST_SUPPORT_SCREEN_TEXT_H
#define BRIMSTACK_TEST_SUPPORT_SCREEN_TEXT_H

#include <string>

#include "platform/font8x8.h"
#include "platform/screen.h"

namespace brimstack {

// The characters in count 8 x 8 cells from pixel (left, top); a cell that is no glyph in
// colours 15 on 0 reads as '#'.
inline std::string textAtPixel(const Screen& screen, int left, int top, int count) {
  std::string text;
  for (int cell = 0; cell < count; ++cell) {
    char found = '#';
    for (int c = 32; c < 127 && found == '#'; ++c) {
      const auto& glyph = glyphFor(static_cast<unsigned char>(c));
      bool same = true;
      for (int y = 0; y < 8 && same; ++y) {
        for (int x = 0; x < 8 && same; ++x) {
          const bool lit = (glyph[y] & (0x80 >> x)) != 0;
          same = screen.pixel(left + 8 * cell + x, top + y) == (lit ? 15 : 0);
        }
      }
      if (same) found = static_cast<char>(c);
    }
    text += found;
  }
  return text;
}

// The same at a row and column of the text grid (both from 1).
inline std::string textAt(const Screen& screen, int row, int firstColumn, int count) {
  return textAtPixel(screen, 8 * (firstColumn - 1), 8 * (row - 1), count);
}

}  // namespace brimstack

#endif
