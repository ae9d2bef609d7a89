// The undo history: each act of the user that changes cells (a stroke of the left button, a door
// link, the pastes of one press of key 4) is one step that holds, for every cell it changed, the
// values of both planes before and after. Undo puts the values before back, redo the values after.
#ifndef BRIMSTACK_EDITOR_EDIT_HISTORY_H
#define BRIMSTACK_EDITOR_EDIT_HISTORY_H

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

class EditHistory {
 public:
  // Beyond this many bytes of recorded cells the oldest steps are dropped (a step of one cell
  // takes about 40 bytes, so ordinary editing keeps hundreds of thousands of steps).
  static constexpr size_t kMemoryBound = size_t{64} << 20;

  // Opens a step for this act, first ending an open step of another act.
  void begin(EditAct act, const LevelGrid& grid);
  // Called before cell (h, v) of the planes may change within the open step; keeps the cell's
  // values from before the step. Without an open step, does nothing.
  void noteCell(const LevelGrid& grid, int h, int v);
  // The same for every cell of columns firstH..lastH by rows firstV..lastV (those in the planes),
  // with room for them all made at once: a block or a resize notes a whole level.
  void noteCells(const LevelGrid& grid, int firstH, int firstV, int lastH, int lastV);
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
  struct CellValues {
    int16_t h;
    int16_t v;
    int32_t tile;
    int32_t object;
  };
  // The level's size and header, kept by the steps that change them.
  struct Shape {
    int mapH = 0;
    int mapV = 0;
    LevelHeader header;
    bool operator==(const Shape&) const = default;
  };
  struct Step {
    std::vector<CellValues> before;
    std::vector<CellValues> after;
    std::optional<Shape> shapeBefore;
    std::optional<Shape> shapeAfter;
  };
  static Shape shapeOf(const LevelGrid& grid) { return Shape{grid.mapH, grid.mapV, grid.header}; }
  static void applyShape(const std::optional<Shape>& shape, LevelGrid& grid);
  static size_t stepBytes(const Step& step);
  void apply(const std::vector<CellValues>& values, LevelGrid& grid);
  void dropOldestPastBound();

  std::deque<Step> done_;
  std::vector<Step> undone_;
  std::optional<EditAct> openAct_;
  Step open_;
  std::vector<uint8_t> noted_ = std::vector<uint8_t>(kPlaneSize * kPlaneSize, 0);
  size_t bytes_ = 0;
  uint64_t generation_ = 0;
};

}  // namespace brimstack

#endif
