// The undo history's steps: recorded before the cells change, trimmed to the cells that did.
#include "editor/edit_history.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace brimstack {

namespace {

size_t notedIndex(int h, int v) { return static_cast<size_t>(h) * kPlaneSize + v; }

}  // namespace

size_t EditHistory::stepBytes(const Step& step) {
  const size_t headers =
      step.shapeBefore ? step.shapeBefore->header.capacity() + step.shapeAfter->header.capacity()
                       : 0;
  return sizeof(Step) + (step.before.capacity() + step.after.capacity()) * sizeof(CellValues) +
         headers;
}

void EditHistory::begin(EditAct act, const LevelGrid& grid) {
  if (openAct_ == act) return;
  end(grid);
  openAct_ = act;
}

void EditHistory::noteCell(const LevelGrid& grid, int h, int v) {
  if (!openAct_ || !inPlanes(h, v)) return;
  uint8_t& noted = noted_[notedIndex(h, v)];
  if (noted != 0) return;
  noted = 1;
  open_.before.push_back({static_cast<int16_t>(h), static_cast<int16_t>(v), grid.tilePlane[h][v],
                          grid.objectPlane[h][v]});
}

void EditHistory::noteCells(const LevelGrid& grid, int firstH, int firstV, int lastH, int lastV) {
  firstH = std::max(firstH, 0);
  firstV = std::max(firstV, 0);
  lastH = std::min(lastH, kPlaneSize - 1);
  lastV = std::min(lastV, kPlaneSize - 1);
  if (!openAct_ || firstH > lastH || firstV > lastV) return;
  open_.before.reserve(open_.before.size() +
                       size_t(lastH - firstH + 1) * size_t(lastV - firstV + 1));
  for (int h = firstH; h <= lastH; ++h) {
    const int32_t* const tiles = grid.tilePlane[size_t(h)].data();
    const int32_t* const objects = grid.objectPlane[size_t(h)].data();
    uint8_t* const noted = noted_.data() + notedIndex(h, 0);
    for (int v = firstV; v <= lastV; ++v) {
      if (noted[v] != 0) continue;
      noted[v] = 1;
      open_.before.push_back(
          {static_cast<int16_t>(h), static_cast<int16_t>(v), tiles[v], objects[v]});
    }
  }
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
  // The noted cells become the step's own, those that changed kept in place in their order, so
  // that a step of a whole level (a fill, a pasted room, a resize) allocates one list, not two.
  // Room for every noted cell at once: a fill notes tens of thousands, and most of them change.
  std::vector<CellValues> noted = std::move(open_.before);
  step.after.reserve(noted.size());
  size_t kept = 0;
  for (const CellValues& before : noted) {
    noted_[notedIndex(before.h, before.v)] = 0;
    const CellValues after{before.h, before.v, grid.tilePlane[before.h][before.v],
                           grid.objectPlane[before.h][before.v]};
    if (after.tile == before.tile && after.object == before.object) continue;
    noted[kept++] = before;
    step.after.push_back(after);
  }
  noted.resize(kept);
  step.before = std::move(noted);
  open_ = Step{};
  if (step.before.empty() && !step.shapeBefore) return;
  // Kept at their size unless most of the room went unused (a step is kept for a long time).
  if (step.before.size() < step.before.capacity() / 2) {
    step.before.shrink_to_fit();
    step.after.shrink_to_fit();
  }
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
  end(grid);
  if (done_.empty()) return false;
  apply(done_.back().before, grid);
  applyShape(done_.back().shapeBefore, grid);
  undone_.push_back(std::move(done_.back()));
  done_.pop_back();
  return true;
}

bool EditHistory::redo(LevelGrid& grid) {
  end(grid);
  if (undone_.empty()) return false;
  apply(undone_.back().after, grid);
  applyShape(undone_.back().shapeAfter, grid);
  done_.push_back(std::move(undone_.back()));
  undone_.pop_back();
  return true;
}

void EditHistory::clear() {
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
    bytes_ -= stepBytes(done_.front());
    done_.pop_front();
  }
}

}  // namespace brimstack
