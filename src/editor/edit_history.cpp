// The undo history's steps: recorded before the cells change, trimmed to the cells that did.
#include "editor/edit_history.h"

#include <cassert>
#include <utility>

namespace brimstack {

namespace {

// Cells of one column h lie side by side: (2, 5) maps to 2 * kPlaneSize + 5. An h or v outside the
// planes would hit another cell's mark or run past noted_, so noteCell checks inPlanes before
// calling.
size_t notedIndex(int h, int v) { return static_cast<size_t>(h) * kPlaneSize + v; }

}  // namespace

// Counts capacity, not size, because that is the memory held. A step must measure the same when it
// is added to bytes_ and when it is subtracted, so don't alter the vectors of a kept step. end
// sets shapeBefore and shapeAfter together, which makes reading shapeAfter here valid.
size_t EditHistory::stepBytes(const Step& step) {
  const size_t headers =
      step.shapeBefore ? step.shapeBefore->header.capacity() + step.shapeAfter->header.capacity()
                       : 0;
  return sizeof(Step) + (step.before.capacity() + step.after.capacity()) * sizeof(CellValues) +
         headers;
}

void EditHistory::begin(EditAct act, const LevelGrid& grid) {
  // Repeating the act that is already open continues its step, so a whole drag is undone at once.
  if (openAct_ == act) return;
  end(grid);
  openAct_ = act;
}

void EditHistory::noteCell(const LevelGrid& grid, int h, int v) {
  if (!openAct_ || !inPlanes(h, v)) return;
  uint8_t& noted = noted_[notedIndex(h, v)];
  // The first note wins: a cell going 5, 7, 9 within one step keeps 5 as its value before.
  if (noted != 0) return;
  noted = 1;
  open_.before.push_back({static_cast<int16_t>(h), static_cast<int16_t>(v), grid.tilePlane[h][v],
                          grid.objectPlane[h][v]});
}

void EditHistory::noteShape(const LevelGrid& grid) {
  if (openAct_ && !open_.shapeBefore) open_.shapeBefore = shapeOf(grid);
}

void EditHistory::applyShape(const std::optional<Shape>& shape, LevelGrid& grid) {
  if (!shape) return;
  grid.mapH = shape->mapH;
  grid.mapV = shape->mapV;
  grid.header = shape->header;
}

void EditHistory::end(const LevelGrid& grid) {
  if (!openAct_) return;
  openAct_.reset();
  Step step;
  if (open_.shapeBefore && !(*open_.shapeBefore == shapeOf(grid))) {
    step.shapeBefore = std::move(open_.shapeBefore);
    step.shapeAfter = shapeOf(grid);
  }
  // Room for every noted cell at once: a fill notes tens of thousands, and most of them change.
  step.before.reserve(open_.before.size());
  step.after.reserve(open_.before.size());
  for (const CellValues& before : open_.before) {
    // Unmarked ahead of the comparison below, so unchanged cells are cleared too; a mark left
    // behind would make noteCell skip that cell in later steps.
    noted_[notedIndex(before.h, before.v)] = 0;
    const CellValues after{before.h, before.v, grid.tilePlane[before.h][before.v],
                           grid.objectPlane[before.h][before.v]};
    // A cell painted 5, 7 and back to 5 is left out of the step.
    if (after.tile == before.tile && after.object == before.object) continue;
    step.before.push_back(before);
    step.after.push_back(after);
  }
  open_ = Step{};
  // Returning here leaves undone_ alone, so an act that changed nothing doesn't cost the user the
  // redo steps.
  if (step.before.empty() && !step.shapeBefore) return;
  // Kept at their size unless most of the room went unused (a step is kept for a long time).
  if (step.before.size() < step.before.capacity() / 2) {
    step.before.shrink_to_fit();
    step.after.shrink_to_fit();
  }
  // bytes_ covers undone steps as well as done ones, so their sizes come off before the list is
  // emptied.
  for (const Step& dropped : undone_) bytes_ -= stepBytes(dropped);
  undone_.clear();
  bytes_ += stepBytes(step);
  done_.push_back(std::move(step));
  ++generation_;
  dropOldestPastBound();
}

void EditHistory::apply(const std::vector<CellValues>& values, LevelGrid& grid) {
  for (const CellValues& cell : values) {
    assert(inPlanes(cell.h, cell.v) && "a recorded cell lies in the planes");
    grid.tilePlane[cell.h][cell.v] = cell.tile;
    grid.objectPlane[cell.h][cell.v] = cell.object;
  }
  ++generation_;
}

bool EditHistory::undo(LevelGrid& grid) {
  // A stroke still open becomes the newest step and is the one taken back.
  end(grid);
  if (done_.empty()) return false;
  apply(done_.back().before, grid);
  applyShape(done_.back().shapeBefore, grid);
  undone_.push_back(std::move(done_.back()));
  done_.pop_back();
  return true;
}

bool EditHistory::redo(LevelGrid& grid) {
  // If the open step changed something, ending it empties undone_ and this redo returns false.
  end(grid);
  if (undone_.empty()) return false;
  apply(undone_.back().after, grid);
  applyShape(undone_.back().shapeAfter, grid);
  done_.push_back(std::move(undone_.back()));
  undone_.pop_back();
  return true;
}

void EditHistory::clear() {
  // open_.before lists the marked cells, so it must be walked before open_ is reset.
  for (const CellValues& before : open_.before) noted_[notedIndex(before.h, before.v)] = 0;
  open_ = Step{};
  openAct_.reset();
  done_.clear();
  undone_.clear();
  bytes_ = 0;
}

std::optional<EditAct> EditHistory::openAct() const { return openAct_; }

void EditHistory::dropOldestPastBound() {
  // The newest step always stays, however large: it is the one a user reaches for first.
  while (bytes_ > kMemoryBound && done_.size() > 1) {
    // Measured before pop_front destroys the step.
    bytes_ -= stepBytes(done_.front());
    done_.pop_front();
  }
}

}  // namespace brimstack
