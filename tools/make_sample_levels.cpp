// brimstack-make-samples FOLDER: writes our three sample levels into FOLDER with the editor's own
// level writer: LEVEL01.RVL a 60 x 30 demo level, LEVEL02.RVL a 20 x 20 room and LEVEL03.RVL a
// 256 x 256 maze of rooms. The output is the same on every run; an existing file is never replaced.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "level/level_commands.h"
#include "level/level_file.h"
#include "level/level_grid.h"
#include "tools/tile_catalogue.h"

namespace brimstack {
namespace {

// Object codes the game knows (the editor shows each with its own symbol).
constexpr std::array<ObjectCode, 18> kMonsters = {1,  2,  3,  4,  5,  6,  7,  8,  9,
                                                  11, 12, 13, 14, 15, 16, 17, 18, 19};
constexpr ObjectCode kBigMonster = 255;

// A fixed-seed xorshift generator, so that every run builds the same maze on every machine.
class Dice {
 public:
  explicit Dice(uint32_t seed) : state_(seed) {}
  uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // 0..n-1
  int below(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
  bool chance(int percent) { return below(100) < percent; }

 private:
  uint32_t state_;
};

// A new level of this size, as the editor's F8 makes it: cleared, with its header and border.
LevelGrid emptyLevel(int mapH, int mapV) {
  LevelGrid grid;
  grid.mapH = mapH;
  grid.mapV = mapV;
  newLevel(grid);
  return grid;
}

void fill(LevelGrid& grid, int h1, int v1, int h2, int v2, int tile) {
  for (int h = h1; h <= h2; ++h) {
    for (int v = v1; v <= v2; ++v) grid.tilePlane[h][v] = tile;
  }
}

void place(LevelGrid& grid, int h, int v, ObjectCode code) { grid.objectPlane[h][v] = code; }

// Two doors that lead to each other's side: a door at (h, v) takes the player to the exit cell.
void linkDoor(LevelGrid& grid, int h, int v, int exitH, int exitV) {
  place(grid, h, v, doorCodeFor(exitH, exitV));
}

// A small outdoor stretch and a castle: ground with a pool and a lava pit, platforms joined by
// ladders, monsters and items on the walkways, and two doors between the field and the castle.
LevelGrid makeDemoLevel() {
  LevelGrid grid = emptyLevel(60, 30);
  using namespace tiles;
  // Ground: grass on earth, broken by a pool and a lava pit.
  fill(grid, 3, 26, 58, 26, Grass);
  fill(grid, 3, 27, 58, 28, Earth);
  fill(grid, 19, 26, 23, 27, Water);
  fill(grid, 31, 26, 33, 26, Lava);
  // Platforms of the field and the ladders up to them.
  fill(grid, 5, 21, 10, 21, Ledge);
  fill(grid, 11, 21, 11, 25, Ladder);
  fill(grid, 14, 17, 20, 17, Wood);
  fill(grid, 13, 17, 13, 25, Ladder);
  fill(grid, 23, 13, 29, 13, Ledge);
  fill(grid, 27, 20, 34, 20, Stone);
  fill(grid, 26, 20, 26, 25, Ladder);
  fill(grid, 30, 13, 30, 19, Ladder);
  fill(grid, 35, 24, 36, 25, Metal);  // crates before the castle
  // The castle: brick shell, dark inner wall, two floors with ladders, torches.
  fill(grid, 41, 6, 55, 25, BackWall);
  fill(grid, 40, 5, 56, 5, Brick);
  fill(grid, 40, 5, 40, 22, Brick);  // its gate, rows 23..25, stays open
  fill(grid, 56, 5, 56, 25, Brick);
  fill(grid, 41, 19, 52, 19, Brick);
  fill(grid, 53, 19, 53, 25, Ladder);
  fill(grid, 44, 12, 55, 12, Brick);
  fill(grid, 43, 12, 43, 18, Ladder);
  for (const auto [h, v] : {std::array{44, 8}, std::array{52, 8}, std::array{46, 22},
                            std::array{50, 15}, std::array{8, 18}}) {
    grid.tilePlane[h][v] = Torch;
  }
  // Monsters stand on the walkways, the big one guards the castle's top floor.
  place(grid, 8, 20, 1);
  place(grid, 17, 16, 3);
  place(grid, 28, 25, 5);
  place(grid, 32, 19, 7);
  place(grid, 47, 18, 12);
  place(grid, 49, 11, kBigMonster);
  // Items and markers.
  place(grid, 25, 12, 32768);
  place(grid, 10, 25, 32769);
  place(grid, 15, 16, 32770);
  place(grid, 38, 25, 32771);
  place(grid, 54, 11, 32772);
  place(grid, 45, 25, 32773);
  place(grid, 4, 25, 32774);
  // The field's door leads to the castle's top floor, the door there leads back to the field.
  linkDoor(grid, 6, 25, 50, 11);
  linkDoor(grid, 51, 11, 7, 25);
  return grid;
}

// One walled room: a floor, two ledges with a ladder, a pool, a monster, an item and a door whose
// exit lies on the upper ledge.
LevelGrid makeSmallLevel() {
  LevelGrid grid = emptyLevel(20, 20);
  using namespace tiles;
  fill(grid, 3, 16, 18, 16, Grass);
  fill(grid, 3, 17, 18, 18, Earth);
  fill(grid, 12, 16, 13, 16, Water);
  fill(grid, 4, 12, 8, 12, Ledge);
  fill(grid, 9, 12, 9, 15, Ladder);
  fill(grid, 11, 8, 16, 8, Wood);
  fill(grid, 10, 8, 10, 11, Ladder);
  grid.tilePlane[17][5] = Torch;
  place(grid, 15, 15, 2);
  place(grid, 6, 11, 32770);
  place(grid, 14, 7, 32768);
  linkDoor(grid, 4, 15, 15, 7);
  return grid;
}

// The largest level: a 21 x 21 maze of rooms 11 cells wide inside walls one cell thick. Corridors
// between side-by-side rooms run along the floor; a room is reached from the one above it by a
// ladder through a gap in the floor. Each region of the maze has its own wall material, and rooms
// hold ledges, pools, torches, monsters, items and doors to faraway rooms.
LevelGrid makeMazeLevel() {
  constexpr int kRooms = 21;
  constexpr int kPitch = 12;
  constexpr int kFirstWall = 3;  // inside the two-cell border
  LevelGrid grid = emptyLevel(kMaxLevelSize, kMaxLevelSize);
  using namespace tiles;
  Dice dice(20240615u);
  const auto left = [&](int room) { return kFirstWall + kPitch * room; };  // its left or top wall

  constexpr std::array<int, 5> kWallTiles = {Brick, Stone, Metal, Wood, Earth};
  for (int rx = 0; rx < kRooms; ++rx) {
    for (int ry = 0; ry < kRooms; ++ry) {
      const int wall = kWallTiles[(rx / 5 + 2 * (ry / 6)) % kWallTiles.size()];
      const int h0 = left(rx);
      const int v0 = left(ry);
      fill(grid, h0, v0, h0 + kPitch, v0 + kPitch, wall);
      fill(grid, h0 + 1, v0 + 1, h0 + kPitch - 1, v0 + kPitch - 1, ry < 2 ? Sky : BackWall);
    }
  }

  // Depth-first maze over the rooms, plus a few extra openings so that it has loops.
  std::vector<bool> visited(kRooms * kRooms, false);
  std::vector<std::array<int, 2>> stack = {{kRooms / 2, 0}};
  visited[kRooms / 2] = true;
  const auto openSideways = [&](int rx, int ry) {  // between rx and rx + 1
    const int h = left(rx + 1);
    const int v0 = left(ry);
    fill(grid, h, v0 + kPitch - 3, h, v0 + kPitch - 1, ry < 2 ? Sky : BackWall);
  };
  const auto openDownwards = [&](int rx, int ry) {  // between ry and ry + 1
    const int h0 = left(rx);
    const int v = left(ry + 1);
    fill(grid, h0 + 5, v, h0 + 6, v, BackWall);
    fill(grid, h0 + 5, v - 1, h0 + 5, v + kPitch - 1, Ladder);
  };
  while (!stack.empty()) {
    const auto [rx, ry] = stack.back();
    std::vector<std::array<int, 2>> moves;
    for (const auto [dx, dy] :
         {std::array{1, 0}, std::array{-1, 0}, std::array{0, 1}, std::array{0, -1}}) {
      const int nx = rx + dx;
      const int ny = ry + dy;
      if (nx >= 0 && nx < kRooms && ny >= 0 && ny < kRooms && !visited[ny * kRooms + nx]) {
        moves.push_back({nx, ny});
      }
    }
    if (moves.empty()) {
      stack.pop_back();
      continue;
    }
    const auto [nx, ny] = moves[static_cast<size_t>(dice.below(static_cast<int>(moves.size())))];
    if (ny == ry) {
      openSideways(std::min(rx, nx), ry);
    } else {
      openDownwards(rx, std::min(ry, ny));
    }
    visited[ny * kRooms + nx] = true;
    stack.push_back({nx, ny});
  }
  for (int extra = 0; extra < 60; ++extra) {
    const int rx = dice.below(kRooms - 1);
    const int ry = dice.below(kRooms - 1);
    if (dice.chance(50)) {
      openSideways(rx, ry);
    } else {
      openDownwards(rx, ry);
    }
  }

  // Furnishings. The floor cell of a room is its lowest row inside the walls.
  for (int rx = 0; rx < kRooms; ++rx) {
    for (int ry = 0; ry < kRooms; ++ry) {
      const int h0 = left(rx);
      const int v0 = left(ry);
      const int floorRow = v0 + kPitch - 1;
      const int side = dice.chance(50) ? h0 + 1 : h0 + 8;  // clear of the ladder column
      if (dice.chance(70)) fill(grid, side, v0 + 7, side + 2, v0 + 7, Ledge);
      if (dice.chance(40)) grid.tilePlane[h0 + 3][v0 + 3] = Torch;
      if (dice.chance(40)) grid.tilePlane[h0 + 9][v0 + 3] = Torch;
      if (ry > 1 && dice.chance(15)) {
        fill(grid, h0 + 8, v0 + kPitch, h0 + 10, v0 + kPitch, dice.chance(50) ? Water : Lava);
      }
      if (dice.chance(55)) {
        const ObjectCode monster =
            dice.chance(5)
                ? kBigMonster
                : kMonsters[static_cast<size_t>(dice.below(static_cast<int>(kMonsters.size())))];
        place(grid, h0 + 2 + dice.below(3), floorRow, monster);
      }
      if (dice.chance(35)) place(grid, h0 + 7, floorRow, 32768 + dice.below(7));
    }
  }
  // Doors to faraway rooms. A door code holds exit columns up to 127, so every exit lies in the
  // left half of the maze.
  for (int door = 0; door < 16; ++door) {
    const int rx = dice.below(kRooms);
    const int ry = dice.below(kRooms);
    const int exitRoom = dice.below(10);
    const int exitRow = dice.below(kRooms);
    linkDoor(grid, left(rx) + 10, left(ry) + kPitch - 1, left(exitRoom) + 9,
             left(exitRow) + kPitch - 1);
  }
  addBorder(grid);  // walls of the last rooms were drawn over it
  return grid;
}

struct Sample {
  const char* levelName;
  LevelGrid (*make)();
};

}  // namespace
}  // namespace brimstack

int main(int argc, char** argv) {
  using namespace brimstack;
  if (argc != 2) {
    std::fprintf(stderr, "usage: brimstack-make-samples FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (::chdir(folder.c_str()) != 0) {
    std::fprintf(stderr, "brimstack-make-samples: cannot use folder %s: %s\n", folder.c_str(),
                 std::strerror(errno));
    return 1;
  }
  int status = 0;
  for (const Sample& sample :
       {Sample{"1", makeDemoLevel}, Sample{"2", makeSmallLevel}, Sample{"3", makeMazeLevel}}) {
    const std::string fileName = levelFileName(sample.levelName);
    const std::string shown = (folder / fileName).string();
    // Claim the name first: if a file of that name exists, it is someone's work and stays.
    const int claim = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (claim < 0) {
      if (errno == EEXIST) {
        std::printf("kept %s (already there)\n", shown.c_str());
      } else {
        std::fprintf(stderr, "brimstack-make-samples: cannot write %s: %s\n", shown.c_str(),
                     std::strerror(errno));
        status = 1;
      }
      continue;
    }
    ::close(claim);
    if (saveLevel(sample.make(), sample.levelName)) {
      std::printf("wrote %s\n", shown.c_str());
    } else {
      ::unlink(fileName.c_str());
      std::fprintf(stderr, "brimstack-make-samples: writing %s failed\n", shown.c_str());
      status = 1;
    }
  }
  return status;
}
