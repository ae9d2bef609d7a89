// Tile numbers of our own tile sheet that the resource and sample-level tools agree on: the first
// sheet row holds one plain tile of each kind of terrain, so sample levels can name them.
#ifndef BRIMSTACK_TOOLS_TILE_CATALOGUE_H
#define BRIMSTACK_TOOLS_TILE_CATALOGUE_H

namespace brimstack::tiles {

constexpr int Sky = 0;  // what every cleared cell shows
constexpr int Brick = 1;
constexpr int Stone = 2;
constexpr int Earth = 3;
constexpr int Grass = 4;  // earth with a grass top
constexpr int Wood = 5;
constexpr int Metal = 6;
constexpr int Ladder = 7;
constexpr int Water = 8;
constexpr int Lava = 9;
constexpr int BackWall = 10;  // dark wall behind the play area
constexpr int Ledge = 11;     // a thin platform
constexpr int Torch = 12;     // decoration
constexpr int Border = 272;   // the block written around every new level

}  // namespace brimstack::tiles

#endif
