// Assembles the tile sheet from the named and terrain tiles and draws the buttons and exit icon.
#include "tools/resource_art.h"

#include <cmath>
#include <cstdlib>

#include "tools/symbol_art.h"
#include "tools/terrain_art.h"

namespace brimstack::art {

Tile drawSheetTile(int n) {
  Tile t;
  if (!drawNamedTile(n, t)) drawTerrainTile(n, t);
  return t;
}

IndexedImage drawTileSheet() {
  IndexedImage sheet(kSheetWidth, kSheetHeight);
  for (int n = 0; n < kSheetTileCount; ++n) {
    sheet.place(drawSheetTile(n), (n % kSheetColumns) * Tile::kSize, (n / kSheetColumns) * Tile::kSize);
  }
  return sheet;
}

namespace {

constexpr int kButtonLength = 49;  // as wide as the captured button, so captions sit centred
constexpr int kButtonThickness = 15;

}  // namespace

IndexedImage drawHorizontalButton() {
  IndexedImage b(kButtonLength, kButtonThickness, colour(Slate, 8));
  const int right = kButtonLength - 1;
  const int bottom = kButtonThickness - 1;
  b.rect(0, 0, right, 0, colour(Slate, 2));
  b.rect(0, bottom, right, bottom, colour(Slate, 2));
  b.rect(0, 0, 0, bottom, colour(Slate, 2));
  b.rect(right, 0, right, bottom, colour(Slate, 2));
  b.rect(1, 1, right - 1, 1, colour(Slate, 12));
  b.rect(1, 1, 1, bottom - 1, colour(Slate, 11));
  b.rect(1, bottom - 1, right - 1, bottom - 1, colour(Slate, 5));
  b.rect(right - 1, 2, right - 1, bottom - 1, colour(Slate, 5));
  // The caption plate: an inset well of colour 0 around the caption's text cells, so the
  // captions' own colour-0 cells merge into it.
  b.rect(5, 2, 43, 2, colour(Slate, 3));
  b.rect(5, 2, 5, 12, colour(Slate, 3));
  b.rect(5, 12, 43, 12, colour(Slate, 11));
  b.rect(43, 3, 43, 12, colour(Slate, 11));
  b.rect(6, 3, 42, 11, 0);
  for (int x : {3, 45}) {
    b.set(x, 6, colour(Gold, 13));
    b.set(x, 7, colour(Gold, 10));
    b.set(x, 8, colour(Gold, 6));
  }
  return b;
}

IndexedImage drawVerticalButton() {
  const IndexedImage h = drawHorizontalButton();
  IndexedImage v(h.height, h.width);
  for (int y = 0; y < v.height; ++y) {
    for (int x = 0; x < v.width; ++x) v.set(x, y, h.at(y, x));
  }
  return v;
}

IndexedImage drawExitIcon() {
  IndexedImage icon(48, 48);
  // Roof: a triangle of red tiles with a lit left slope.
  for (int y = 3; y <= 20; ++y) {
    const int half = (y - 3) * 22 / 17;
    for (int x = 24 - half; x <= 23 + half; ++x) {
      int shade = x < 24 ? 10 : 7;
      if ((y - 3) % 4 == 3) shade -= 3;
      icon.set(x, y, colour(Rust, shade));
    }
    icon.set(24 - half - 1, y, colour(Rust, 3));
    icon.set(24 + half, y, colour(Rust, 3));
  }
  icon.rect(33, 6, 36, 12, colour(Grey, 8));
  icon.rect(33, 5, 36, 5, colour(Grey, 11));
  // Walls.
  icon.rect(7, 21, 40, 38, colour(Sand, 10));
  icon.rect(7, 21, 40, 21, colour(Sand, 5));
  icon.rect(7, 21, 7, 38, colour(Sand, 13));
  icon.rect(40, 21, 40, 38, colour(Sand, 6));
  icon.rect(10, 25, 15, 30, colour(Blue, 11));
  icon.rect(10, 25, 15, 25, colour(Sand, 5));
  icon.rect(12, 25, 13, 30, colour(Sand, 6));
  icon.rect(32, 25, 37, 30, colour(Blue, 11));
  icon.rect(32, 25, 37, 25, colour(Sand, 5));
  icon.rect(34, 25, 35, 30, colour(Sand, 6));
  // The open door: a dark doorway with the leaf swung out to the left.
  icon.rect(19, 24, 28, 38, colour(Night, 1));
  icon.rect(18, 23, 29, 23, colour(Brown, 6));
  for (int y = 24; y <= 38; ++y) {
    const int lean = (y - 24) / 5;
    icon.rect(16 - lean, y, 18, y, colour(Brown, 8));
  }
  // The arrow leading out of the door to the right.
  icon.rect(21, 30, 36, 32, colour(Green, 12));
  for (int i = 0; i <= 4; ++i) icon.rect(37 + i, 27 + i, 37 + i, 35 - i, colour(Green, 12));
  icon.rect(21, 33, 36, 33, colour(Green, 6));
  // Ground and the word.
  icon.rect(2, 39, 45, 39, colour(Green, 7));
  icon.rect(6, 40, 41, 47, colour(Rust, 6));
  icon.text("EXIT", 8, 40, kWhite);
  return icon;
}

}  // namespace brimstack::art
