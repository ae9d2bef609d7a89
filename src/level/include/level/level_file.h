// The level file: a header, then every cell of the tile plane and of the object plane, two bytes
// each, low byte first. The game reads these files, so the format is kept byte for byte.
#ifndef BRIMSTACK_LEVEL_LEVEL_FILE_H
#define BRIMSTACK_LEVEL_LEVEL_FILE_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_io.h"
#include "level/level_grid.h"
#include "level/tile_catalogue.h"

namespace brimstack {

constexpr size_t kHeaderSize = 36;
// The largest level file the editor's reader can use: each cell moves on at most six bytes (a
// whole run record), a level the planes hold has at most 2 x 256 x 256 cells, and 8 bytes more
// cover a run record left unfinished. A larger file is no level.
constexpr size_t kMaxLevelFileBytes =
    kHeaderSize + 6 * 2 * size_t{kMaxLevelSize} * size_t{kMaxLevelSize} + 8;

// "LEVEL0" + the name exactly as typed + ".RVL": the name 1 gives LEVEL01.RVL.
std::string levelFileName(std::string_view levelName);

// The two stored bytes of a plane value: 0..65535 exactly, larger values by their low 16 bits,
// negative values by the low byte of their two's-complement form and a 0.
std::array<uint8_t, 2> encodeCell(int32_t value);

// The 36-byte header of a new level of this size. Width and height are 16-bit little-endian, so
// a 256-wide level reads back as 256 wide.
LevelHeader buildHeader(int mapH, int mapV);

// The reader's position in the cell stream. Both planes form one stream, so a run record may
// carry on from the tile plane into the object plane.
struct LevelReader {
  std::span<const uint8_t> file;  // bytes past its end read as 0
  size_t readPos = kHeaderSize;   // offset of the next cell
  int pendingCount = 0;           // repeats still owed by the last run record
  // True when the last cell read came from a run that owes more: the next cell reads the same
  // value bytes again, and pendingCount cells are still owed. (A pendingCount of 1 alone does not
  // tell whether the run is used up.)
  bool repeatOwed = false;

  uint8_t byte(size_t offset) const { return offset < file.size() ? file[offset] : 0; }
  int32_t nextCell();
  // One past the last byte the cells read so far have used, a pending run's value bytes included.
  size_t usedEnd() const { return readPos + (repeatOwed ? 2 : 0); }
};

// Sets the grid from the bytes of a level file: size, header and the cells it covers. A width or
// height above 256 refuses the file: the level becomes 0 by 0 with an empty header and
// fileRefused is set. Cells the level does not cover are not touched. True when the file was
// taken the fast way, which only a file holding every cell and no run record is (its cells then
// end at kHeaderSize + 4 x mapH x mapV); false when it was read cell by cell.
bool readLevelBytes(LevelGrid& grid, std::span<const uint8_t> file);
// What makes a level file's bytes other than the editor would read them back: too short for
// its header, a size above 256, fewer or more bytes than its cells (run records included) need.
// Empty for a sound file.
std::string levelFileDamage(std::span<const uint8_t> file);
// The bytes saveLevel writes: the header as held, then both planes, never a run record. Empty
// when the size lies beyond the planes. The buffer is grown without zeroing, since every byte of
// it is then written.
FileBytes levelFileBytes(const LevelGrid& grid);
// How many bytes levelFileBytes gives, without encoding them.
size_t levelFileSize(const LevelGrid& grid);

// Clears the grid, then reads the file of this level name from the working directory; a missing
// file gives a 0 by 0 level (and stays missing: nothing is written until a save), as does a file
// that cannot be read (which also sets fileRefused, so that the save command leaves it alone).
void loadLevel(LevelGrid& grid, const std::string& levelName);
// Writes the level to the file of this level name in the working folder, replacing it whole or
// not at all, and never through a link that leads out of the folder. Tells why when the file
// does not now hold the level; the editor goes on either way.
// The working folder is the one held open (the editor's, from start-up), or "." opened now.
WriteOutcome saveLevel(const Folder& folder, const LevelGrid& grid, const std::string& levelName);
WriteOutcome saveLevel(const LevelGrid& grid, const std::string& levelName);

}  // namespace brimstack

#endif
