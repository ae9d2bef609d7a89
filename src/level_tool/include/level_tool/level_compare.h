// What diff, merge and dump share: a level file read for comparing, the words a designer reads
// for a cell's values ("860 bat", "door to (5, 7)") and the names of cells and runs of cells.
#ifndef BRIMSTACK_LEVEL_TOOL_LEVEL_COMPARE_H
#define BRIMSTACK_LEVEL_TOOL_LEVEL_COMPARE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "level/level_file.h"
#include "level/level_grid.h"

namespace brimstack {

// How strictly a level file is taken.
enum class LevelReading {
  // As the editor loads it: a short file's missing cells read as 0, run records as their cells;
  // only a size above 256 is refused.
  AsTheEditorLoads,
  // For a level a result is written from: any file the editor would read otherwise than it saves
  // it is refused (short or long, a run left unfinished, a cell reading as 65278), except an
  // empty file, the 0 x 0 level the editor makes for a new name.
  Sound,
};

// The level of a file's bytes, or why not (in words that follow "FILE: ").
struct ComparedLevel {
  std::unique_ptr<LevelGrid> grid;
  std::string error;
};
ComparedLevel readComparedLevel(std::span<const uint8_t> file, LevelReading reading);

// The cells of a file stored exactly as the editor saves it, read where they lie in its bytes:
// comparing two such files needs no grid of either (which costs a large level's command more
// than the comparing). The bytes must outlive it.
class StoredCells {
 public:
  // Nothing unless the file is its 36-byte header and every cell of its size (at most 256 x 256)
  // and no more, none of them the run marker: the files the editor writes.
  static std::optional<StoredCells> of(std::span<const uint8_t> file);

  int mapH() const { return mapH_; }
  int mapV() const { return mapV_; }
  std::span<const uint8_t> file() const { return file_; }
  // Where the cell's two bytes lie in the file.
  size_t offset(bool objects, int h, int v) const {
    const size_t plane = objects ? size_t(mapH_) * size_t(mapV_) : 0;
    return kHeaderSize + 2 * (plane + size_t(v - 1) * size_t(mapH_) + size_t(h - 1));
  }
  int32_t cell(bool objects, int h, int v) const {
    const size_t at = offset(objects, h, v);
    return int32_t(file_[at]) | int32_t(file_[at + 1]) << 8;
  }
  int32_t tile(int h, int v) const { return cell(false, h, v); }
  int32_t object(int h, int v) const { return cell(true, h, v); }

 private:
  StoredCells(std::span<const uint8_t> file, int mapH, int mapV)
      : file_(file), mapH_(mapH), mapV_(mapV) {}
  std::span<const uint8_t> file_;
  int mapH_ = 0;
  int mapV_ = 0;
};

// A short name for each object the game knows, by its code: the words after its symbol tile.
std::string_view objectName(ObjectCode code);

// An object code as a designer reads it: "none", "860 bat" (the symbol tile the Monster Selector
// places it with, and its name), "door to (5, 7)", or "code 61426" for a value of no meaning.
std::string objectWords(ObjectCode code);

// "(6, 11)" for one cell, "(6..9, 11)" for cells 6 to 9 of row 11.
std::string cellRunName(int firstH, int lastH, int v);

}  // namespace brimstack

#endif
