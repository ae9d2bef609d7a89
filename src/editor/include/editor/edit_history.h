// The undo history: each act of the user that changes cells (a stroke of the left button, a door
// link, the pastes of one press of key 4) is one step that holds, for every cell it changed, the
// values of both planes before and after. Undo puts the values before back, redo the values after.
// A step keeps its cells as runs down the columns with their values run-length coded (a step
// large and varied enough is kept compressed instead), so that it costs about what it changed.
#ifndef BRIMSTACK_EDITOR_EDIT_HISTORY_H
#define BRIMSTACK_EDITOR_EDIT_HISTORY_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "level/level_grid.h"

namespace brimstack {

// The acts that make a step; an open step ends when its button or key is let go, or when an act
// of another kind begins.
// Replace is the whole level taken from kept work (Ctrl+R): its size and header change too. Fill
// is one press of Ctrl+B or Ctrl+F; Block one press of Ctrl+X or Ctrl+V; Resize one of Ctrl+E,
// which changes the size and header too.
enum class EditAct { Stroke, Link, Paste, Replace, Fill, Block, Resize };

// Cells firstV..lastV of column h.
struct ColumnSpan {
  int h = 0;
  int firstV = 0;
  int lastV = 0;
};

class EditHistory {
 public:
  EditHistory();

  // Beyond this many bytes of recorded cells the oldest steps are dropped (a step of one cell
  // takes under 100 bytes and a fill of a whole level of one tile a few kilobytes, so ordinary
  // editing keeps hundreds of thousands of steps).
  static constexpr size_t kMemoryBound = size_t{64} << 20;

  // Opens a step for this act, first ending an open step of another act.
  void begin(EditAct act, const LevelGrid& grid);
  // Called before cell (h, v) of the planes may change within the open step; keeps the cell's
  // values from before the step. Without an open step, does nothing.
  void noteCell(const LevelGrid& grid, int h, int v);
  // The same for every cell of columns firstH..lastH by rows firstV..lastV (those in the planes),
  // a column at a time: a block, a fill or a resize notes a whole level.
  void noteCells(const LevelGrid& grid, int firstH, int firstV, int lastH, int lastV);
  // Writes value into the runs of cells of one plane (the objects' when `objects`), as noting them
  // and then writing them would, and returns how many cells changed. `tileHeld`, when given, is
  // the tile every cell of the runs holds now (a flood's), which spares a look at the tiles. The
  // first edit of a step is coded at once from its runs, without copies of the values before: a
  // fill of a whole level then costs about one pass over the plane it paints.
  long paintRuns(LevelGrid& grid, bool objects, int32_t value, const std::vector<ColumnSpan>& runs,
                 std::optional<int32_t> tileHeld = std::nullopt);
  // Within the open step, keeps the level's size and header from before it, so that the step
  // gives them back too.
  void noteShape(const LevelGrid& grid);
  // Ends the open step: it keeps the cells whose values changed, and a step that changed none is
  // dropped. A step that changed cells drops the steps that were undone.
  void end(const LevelGrid& grid);
  // Ends an open step, then takes the last step back (undo) or does it again (redo). False when
  // there was nothing to take back or to do again.
  bool undo(LevelGrid& grid);
  bool redo(LevelGrid& grid);
  // Forgets every step (another level was loaded or created).
  void clear();

  std::optional<EditAct> openAct() const;
  size_t undoSteps() const { return done_.size(); }
  size_t redoSteps() const { return undone_.size(); }
  size_t bytes() const { return bytes_; }
  // Grows by one whenever cells change through the history (a step ends with changes, an undo, a
  // redo), so that a watcher can tell that the level changed.
  uint64_t generation() const { return generation_; }

 private:
  // The level's size and header, kept by the steps that change them.
  struct Shape {
    int mapH = 0;
    int mapV = 0;
    LevelHeader header;
    bool operator==(const Shape&) const = default;
  };
  // A step's cells: `coded` holds the runs of changed cells (column, first row, length) and then
  // the values of those cells in four run-length coded lists, tiles and objects before, tiles and
  // objects after; `listStart` says where each list begins. A plane none of whose cells the step
  // changed (a paint of one plane) keeps neither of its lists: both are empty. When `compressed`,
  // `coded` is the runs and the values of the `cells` cells laid out whole, deflated, `codedSize`
  // long once inflated.
  struct Step {
    std::vector<uint8_t> coded;
    std::array<uint32_t, 5> listStart{};
    uint32_t codedSize = 0;
    uint32_t cells = 0;
    bool compressed = false;
    std::optional<Shape> shapeBefore;
    std::optional<Shape> shapeAfter;
  };
  static Shape shapeOf(const LevelGrid& grid) { return Shape{grid.mapH, grid.mapV, grid.header}; }
  static void applyShape(const std::optional<Shape>& shape, LevelGrid& grid);
  static size_t stepBytes(const Step& step);
  void noteRange(const LevelGrid& grid, int firstH, int firstV, int lastH, int lastV);
  // Turns a step coded by paintRuns back into noted cells, so that more edits can join it.
  void unpackPainted(const LevelGrid& grid);
  // Puts the coded lists together into the step.
  void takeLists(Step& step);
  // Copies rows first..last of column h into the values before the step.
  void keepBefore(const LevelGrid& grid, int h, int first, int last);
  // Codes the cells of the open step that differ from the values before it.
  bool codeChanges(const LevelGrid& grid, Step& step);
  void compressIfSmaller(const LevelGrid& grid, Step& step);
  // Writes the values before (or after) the step back into the planes.
  void apply(const Step& step, bool after, LevelGrid& grid);
  void forgetNotes();
  void dropOldestPastBound();

  std::deque<Step> done_;
  std::vector<Step> undone_;
  std::optional<EditAct> openAct_;
  std::optional<Shape> openShape_;
  // The values of both planes before the open step, column by column ([h * kPlaneSize + v]), for
  // rows notedFirst_[h]..notedLast_[h] of each column (none when first > last). A noted range is
  // kept whole: a cell between two noted ones has not changed yet, so its value is the one before.
  // Both are made at the first note, so that an editor starts without them.
  std::vector<int32_t> tilesBefore_;
  std::vector<int32_t> objectsBefore_;
  std::array<int16_t, kPlaneSize> notedFirst_;
  std::array<int16_t, kPlaneSize> notedLast_;
  int notedFirstH_ = kPlaneSize;
  int notedLastH_ = -1;
  // The open step's cells when its only edit so far was coded by paintRuns.
  std::optional<Step> painted_;
  // Room the coding reuses from step to step.
  std::array<std::vector<uint8_t>, 5> lists_;
  std::vector<ColumnSpan> spans_;
  std::vector<uint8_t> inflated_;
  size_t bytes_ = 0;
  uint64_t generation_ = 0;
};

}  // namespace brimstack

#endif
