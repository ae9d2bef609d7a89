// The undo history's steps: the values before a step kept as its cells are noted, then the cells
// that changed coded in one pass over the noted columns, and written back by undo and redo.
#include "editor/edit_history.h"

#include <zlib.h>

#include <algorithm>
#include <cassert>
#include <cstring>
#include <utility>

#include "cell_scan.h"

namespace brimstack {

namespace {

constexpr size_t kColumn = kPlaneSize;
// Coded steps at least this large are also tried deflated: a level of varied tiles pasted or
// replaced whole. Smaller ones, a whole sample level among them, are not worth the time of
// deflating them (several times their coding's).
constexpr size_t kCompressFrom = 256 << 10;

// The lists of a coded step, in the order they are kept.
enum List { Runs, TilesBefore, ObjectsBefore, TilesAfter, ObjectsAfter, ListCount };

void putNumber(std::vector<uint8_t>& out, uint32_t n) {
  while (n >= 0x80) {
    out.push_back(static_cast<uint8_t>(n | 0x80));
    n >>= 7;
  }
  out.push_back(static_cast<uint8_t>(n));
}

uint32_t takeNumber(const uint8_t*& in) {
  uint32_t n = 0;
  for (int shift = 0;; shift += 7) {
    const uint8_t byte = *in++;
    n |= uint32_t(byte & 0x7f) << shift;
    if (byte < 0x80) return n;
  }
}

// Writes the runs of a step (the column's step from the run before, the first row, the length)
// into their list, with room made ahead for many runs at a time rather than a byte at a time.
class RunWriter {
 public:
  // The list's room is kept from step to step; what is cleared for it is bounded, so that a small
  // step after a large one costs no more than its own.
  explicit RunWriter(std::vector<uint8_t>& out) : out_(out) {
    out_.resize(std::clamp<size_t>(out_.capacity(), 256, 16 << 10));
  }
  void add(int h, uint32_t v, uint32_t n) {
    if (used_ + 3 * kMostBytes > out_.size()) out_.resize(2 * out_.size());
    uint8_t* p = out_.data() + used_;
    p = put(p, uint32_t(h - lastH_));
    p = put(p, v);
    p = put(p, n);
    used_ = size_t(p - out_.data());
    lastH_ = h;
  }
  // Leaves the list as long as what was written.
  void finish() { out_.resize(used_); }

 private:
  static constexpr size_t kMostBytes = 5;  // of a 32-bit number
  static uint8_t* put(uint8_t* p, uint32_t n) {
    while (n >= 0x80) {
      *p++ = static_cast<uint8_t>(n | 0x80);
      n >>= 7;
    }
    *p++ = static_cast<uint8_t>(n);
    return p;
  }
  std::vector<uint8_t>& out_;
  size_t used_ = 0;
  int lastH_ = 0;
};

// Values are mostly small and positive; a negative one (never from a file, but kept as is) costs
// five bytes rather than breaking the coding.
void putValue(std::vector<uint8_t>& out, int32_t value) {
  putNumber(out, (static_cast<uint32_t>(value) << 1) ^ static_cast<uint32_t>(value >> 31));
}

int32_t takeValue(const uint8_t*& in) {
  const uint32_t n = takeNumber(in);
  return static_cast<int32_t>((n >> 1) ^ (0u - (n & 1)));
}

// Appends the values of a run of cells to a list as (value, count) pairs. The last pair of the
// list may go on from the run before, so a value repeated across columns costs one pair.
struct ValueList {
  std::vector<uint8_t>* out;
  int32_t value = 0;
  uint32_t count = 0;
  void add(const int32_t* p, size_t n) {
    while (n > 0) {
      if (count == 0) value = *p;
      const size_t same = scan_cells::runOf(p, n, value);
      if (same == 0) {
        close();
        continue;
      }
      count += static_cast<uint32_t>(same);
      p += same;
      n -= same;
    }
  }
  // n cells of one value.
  void addSame(int32_t same, size_t n) {
    if (n == 0) return;
    if (count > 0 && value != same) close();
    value = same;
    count += static_cast<uint32_t>(n);
  }
  void close() {
    if (count == 0) return;
    putValue(*out, value);
    putNumber(*out, count);
    count = 0;
  }
};

// Reads a list back as it was written, handing out its values a run of cells at a time.
struct ValueReader {
  const uint8_t* in;
  int32_t value = 0;
  uint32_t left = 0;
  void fill(int32_t* p, size_t n) {
    while (n > 0) {
      if (left == 0) {
        value = takeValue(in);
        left = takeNumber(in);
      }
      const size_t take = std::min<size_t>(n, left);
      std::fill(p, p + take, value);
      p += take;
      n -= take;
      left -= static_cast<uint32_t>(take);
    }
  }
};

// Whether list k of a coded step is empty: the plane of a values list the step left as it was
// keeps no values at all, neither before nor after.
bool listEmpty(const std::array<uint32_t, 5>& listStart, uint32_t codedSize, size_t k) {
  return (k + 1 < ListCount ? listStart[k + 1] : codedSize) == listStart[k];
}

}  // namespace

EditHistory::EditHistory() {
  notedFirst_.fill(kPlaneSize);
  notedLast_.fill(-1);
}

size_t EditHistory::stepBytes(const Step& step) {
  const size_t headers =
      step.shapeBefore ? step.shapeBefore->header.capacity() + step.shapeAfter->header.capacity()
                       : 0;
  return sizeof(Step) + step.coded.capacity() + headers;
}

void EditHistory::begin(EditAct act, const LevelGrid& grid) {
  // Repeating the act that is already open continues its step, so a whole drag is undone at once.
  if (openAct_ == act) return;
  end(grid);
  openAct_ = act;
}

void EditHistory::keepBefore(const LevelGrid& grid, int h, int first, int last) {
  const size_t at = size_t(h) * kColumn + size_t(first);
  const size_t count = size_t(last - first + 1);
  std::memcpy(tilesBefore_.data() + at, grid.tilePlane[size_t(h)].data() + first,
              count * sizeof(int32_t));
  std::memcpy(objectsBefore_.data() + at, grid.objectPlane[size_t(h)].data() + first,
              count * sizeof(int32_t));
}

void EditHistory::noteCell(const LevelGrid& grid, int h, int v) {
  if (!openAct_ || !inPlanes(h, v)) return;
  noteCells(grid, h, v, h, v);
}

void EditHistory::noteCells(const LevelGrid& grid, int firstH, int firstV, int lastH, int lastV) {
  if (painted_) unpackPainted(grid);
  noteRange(grid, firstH, firstV, lastH, lastV);
}

void EditHistory::noteRange(const LevelGrid& grid, int firstH, int firstV, int lastH, int lastV) {
  firstH = std::max(firstH, 0);
  firstV = std::max(firstV, 0);
  lastH = std::min(lastH, kPlaneSize - 1);
  lastV = std::min(lastV, kPlaneSize - 1);
  if (!openAct_ || firstH > lastH || firstV > lastV) return;
  if (tilesBefore_.empty()) {
    tilesBefore_.resize(size_t(kPlaneSize) * kPlaneSize);
    objectsBefore_.resize(size_t(kPlaneSize) * kPlaneSize);
  }
  notedFirstH_ = std::min(notedFirstH_, firstH);
  notedLastH_ = std::max(notedLastH_, lastH);
  for (int h = firstH; h <= lastH; ++h) {
    int16_t& first = notedFirst_[size_t(h)];
    int16_t& last = notedLast_[size_t(h)];
    if (first > last) {
      keepBefore(grid, h, firstV, lastV);
      first = static_cast<int16_t>(firstV);
      last = static_cast<int16_t>(lastV);
      continue;
    }
    // Only the rows beyond the noted range are new; those within it keep their first values.
    if (firstV < first) {
      keepBefore(grid, h, firstV, first - 1);
      first = static_cast<int16_t>(firstV);
    }
    if (lastV > last) {
      keepBefore(grid, h, last + 1, lastV);
      last = static_cast<int16_t>(lastV);
    }
  }
}

void EditHistory::unpackPainted(const LevelGrid& grid) {
  const Step step = std::move(*painted_);
  painted_.reset();
  const uint8_t* const coded = step.coded.data();
  const uint8_t* const runsEnd = coded + step.listStart[TilesBefore];
  // Noted from the planes first: the cells between two runs of a column have not changed.
  int h = 0;
  for (const uint8_t* runs = coded; runs < runsEnd;) {
    h += static_cast<int>(takeNumber(runs));
    const int v = static_cast<int>(takeNumber(runs));
    const int n = static_cast<int>(takeNumber(runs));
    noteRange(grid, h, v, h, v + n - 1);
  }
  // Then the runs' own values from before, of the plane the paint changed (the other's are the
  // ones just noted).
  for (size_t k = 0; k < 2; ++k) {
    if (listEmpty(step.listStart, step.codedSize, TilesBefore + k)) continue;
    int32_t* const before = (k == 0 ? tilesBefore_ : objectsBefore_).data();
    ValueReader reader{coded + step.listStart[TilesBefore + k]};
    h = 0;
    for (const uint8_t* runs = coded; runs < runsEnd;) {
      h += static_cast<int>(takeNumber(runs));
      const uint32_t v = takeNumber(runs);
      const uint32_t n = takeNumber(runs);
      reader.fill(before + size_t(h) * kColumn + v, n);
    }
  }
}

long EditHistory::paintRuns(LevelGrid& grid, bool objects, int32_t value,
                            const std::vector<ColumnSpan>& runs, std::optional<int32_t> tileHeld) {
  Plane& plane = objects ? grid.objectPlane : grid.tilePlane;
  const bool inside = std::all_of(runs.begin(), runs.end(), [](const ColumnSpan& run) {
    return inPlanes(run.h, run.firstV) && inPlanes(run.h, run.lastV);
  });
  if (!openAct_ || painted_ || notedFirstH_ <= notedLastH_ || !inside) {
    long changed = 0;
    for (const ColumnSpan& run : runs) {
      if (run.firstV > run.lastV) continue;
      noteCells(grid, run.h, run.firstV, run.h, run.lastV);
      int32_t* const column = plane[size_t(run.h)].data() + run.firstV;
      const size_t count = size_t(run.lastV - run.firstV + 1);
      changed += long(scan_cells::countOther(column, count, value));
      std::fill(column, column + count, value);
    }
    return changed;
  }
  // In column order, runs that touch or overlap joined, so that the step's runs come out as a
  // look at the noted columns would find them. A flood's runs mostly come so already, and are then
  // taken as they are.
  const auto apart = [](const ColumnSpan& a, const ColumnSpan& b) {
    return a.h != b.h ? a.h < b.h : a.lastV + 1 < b.firstV;
  };
  const bool ready =
      std::all_of(runs.begin(), runs.end(),
                  [](const ColumnSpan& run) { return run.firstV <= run.lastV; }) &&
      std::adjacent_find(runs.begin(), runs.end(), [&](const ColumnSpan& a, const ColumnSpan& b) {
        return !apart(a, b);
      }) == runs.end();
  if (!ready) {
    spans_.clear();
    for (const ColumnSpan& run : runs) {
      if (run.firstV <= run.lastV) spans_.push_back(run);
    }
    const auto inOrder = [](const ColumnSpan& a, const ColumnSpan& b) {
      return a.h != b.h ? a.h < b.h : a.firstV < b.firstV;
    };
    if (!std::is_sorted(spans_.begin(), spans_.end(), inOrder)) {
      std::sort(spans_.begin(), spans_.end(), inOrder);
    }
    size_t kept = 0;
    for (size_t k = 0; k < spans_.size(); ++k) {
      if (kept > 0 && spans_[kept - 1].h == spans_[k].h &&
          spans_[k].firstV <= spans_[kept - 1].lastV + 1) {
        spans_[kept - 1].lastV = std::max(spans_[kept - 1].lastV, spans_[k].lastV);
      } else {
        spans_[kept++] = spans_[k];
      }
    }
    spans_.resize(kept);
  }
  const std::vector<ColumnSpan>& spans = ready ? runs : spans_;
  for (std::vector<uint8_t>& list : lists_) list.clear();
  // The plane not painted keeps its values, so it keeps no lists and is not looked at.
  ValueList paintedBefore{&lists_[objects ? ObjectsBefore : TilesBefore]};
  ValueList paintedAfter{&lists_[objects ? ObjectsAfter : TilesAfter]};
  // The tiles held tell the values before only of the tile plane's paint.
  const bool paintedKnown = !objects && tileHeld.has_value();
  const int32_t held = tileHeld.value_or(0);
  long changed = 0;
  RunWriter runList(lists_[Runs]);
  for (const ColumnSpan& span : spans) {
    int32_t* const column = plane[size_t(span.h)].data();
    size_t v = size_t(span.firstV);
    const size_t end = size_t(span.lastV) + 1;
    while (v < end) {
      if (paintedKnown) {
        if (held == value) break;
      } else {
        v += scan_cells::runOf(column + v, end - v, value);
        if (v == end) break;
      }
      const size_t n =
          paintedKnown ? end - v : scan_cells::runOf(column + v, end - v, value, false);
      runList.add(span.h, uint32_t(v), uint32_t(n));
      if (paintedKnown) {
        paintedBefore.addSame(held, n);
      } else {
        paintedBefore.add(column + v, n);
      }
      paintedAfter.addSame(value, n);
      changed += long(n);
      v += n;
    }
    scan_cells::fillCells(column + span.firstV, end - size_t(span.firstV), value);
  }
  runList.finish();
  if (changed == 0) return 0;
  paintedBefore.close();
  paintedAfter.close();
  Step step;
  takeLists(step);
  painted_ = std::move(step);
  // A step large enough to be worth deflating is coded again from its noted cells at its end.
  if (painted_->codedSize >= kCompressFrom) unpackPainted(grid);
  return changed;
}

void EditHistory::noteShape(const LevelGrid& grid) {
  if (openAct_ && !openShape_) openShape_ = shapeOf(grid);
}

void EditHistory::applyShape(const std::optional<Shape>& shape, LevelGrid& grid) {
  if (!shape) return;
  grid.mapH = shape->mapH;
  grid.mapV = shape->mapV;
  grid.header = shape->header;
}

void EditHistory::forgetNotes() {
  for (int h = notedFirstH_; h <= notedLastH_; ++h) {
    notedFirst_[size_t(h)] = kPlaneSize;
    notedLast_[size_t(h)] = -1;
  }
  notedFirstH_ = kPlaneSize;
  notedLastH_ = -1;
  openShape_.reset();
  painted_.reset();
}

bool EditHistory::codeChanges(const LevelGrid& grid, Step& step) {
  for (std::vector<uint8_t>& list : lists_) list.clear();
  std::array<ValueList, 4> values{ValueList{&lists_[TilesBefore]},
                                  ValueList{&lists_[ObjectsBefore]}, ValueList{&lists_[TilesAfter]},
                                  ValueList{&lists_[ObjectsAfter]}};
  RunWriter runList(lists_[Runs]);
  bool any = false;
  for (int h = notedFirstH_; h <= notedLastH_; ++h) {
    const int first = notedFirst_[size_t(h)];
    const int last = notedLast_[size_t(h)];
    if (first > last) continue;
    const int32_t* const tilesBefore = tilesBefore_.data() + size_t(h) * kColumn;
    const int32_t* const objectsBefore = objectsBefore_.data() + size_t(h) * kColumn;
    const int32_t* const tiles = grid.tilePlane[size_t(h)].data();
    const int32_t* const objects = grid.objectPlane[size_t(h)].data();
    size_t v = size_t(first);
    const size_t end = size_t(last) + 1;
    while (v < end) {
      v += scan_cells::changeRun(tilesBefore + v, objectsBefore + v, tiles + v, objects + v,
                                 end - v, false);
      if (v == end) break;
      const size_t n = scan_cells::changeRun(tilesBefore + v, objectsBefore + v, tiles + v,
                                             objects + v, end - v, true);
      runList.add(h, uint32_t(v), uint32_t(n));
      values[0].add(tilesBefore + v, n);
      values[1].add(objectsBefore + v, n);
      values[2].add(tiles + v, n);
      values[3].add(objects + v, n);
      any = true;
      v += n;
    }
  }
  runList.finish();
  if (!any) return false;
  for (ValueList& list : values) list.close();
  // A plane whose cells all kept their values (a paint of tiles alone, of objects alone) keeps
  // no lists: the same values in the same runs code to the same bytes.
  for (const size_t k : {TilesBefore, ObjectsBefore}) {
    if (lists_[k] == lists_[k + 2]) {
      lists_[k].clear();
      lists_[k + 2].clear();
    }
  }
  takeLists(step);
  if (step.codedSize >= kCompressFrom) compressIfSmaller(grid, step);
  return true;
}

void EditHistory::takeLists(Step& step) {
  size_t size = 0;
  for (size_t k = 0; k < ListCount; ++k) {
    step.listStart[k] = static_cast<uint32_t>(size);
    size += lists_[k].size();
  }
  std::vector<uint8_t> coded;
  coded.reserve(size);
  for (const std::vector<uint8_t>& list : lists_)
    coded.insert(coded.end(), list.begin(), list.end());
  step.coded = std::move(coded);
  step.codedSize = static_cast<uint32_t>(size);
}

// A varied step (a pasted room of many tiles, a level replaced) codes to many short runs of
// values. Its values are then also laid out whole, each list as four planes of bytes (the low
// bytes of every value, then the next, ...: the high ones are mostly 0), and deflated with the
// runs; that is kept when smaller, at a cost paid once per step and once per undo or redo.
void EditHistory::compressIfSmaller(const LevelGrid& grid, Step& step) {
  const uint8_t* runs = step.coded.data();
  const uint8_t* const runsEnd = runs + step.listStart[TilesBefore];
  std::vector<uint8_t>& plain = inflated_;
  plain.assign(runs, runsEnd);
  size_t cells = 0;
  for (const uint8_t* p = runs; p < runsEnd;) {
    takeNumber(p);
    takeNumber(p);
    cells += takeNumber(p);
  }
  const size_t valuesAt = plain.size();
  plain.resize(valuesAt + 4 * 4 * cells);
  uint8_t* const values = plain.data() + valuesAt;
  const int32_t* const sources[4] = {tilesBefore_.data(), objectsBefore_.data(), nullptr, nullptr};
  size_t cell = 0;
  int h = 0;
  for (const uint8_t* p = runs; p < runsEnd;) {
    h += static_cast<int>(takeNumber(p));
    const size_t v = takeNumber(p);
    const size_t n = takeNumber(p);
    const int32_t* const lists[4] = {
        sources[0] + size_t(h) * kColumn + v, sources[1] + size_t(h) * kColumn + v,
        grid.tilePlane[size_t(h)].data() + v, grid.objectPlane[size_t(h)].data() + v};
    for (size_t k = 0; k < 4; ++k) {
      uint8_t* const list = values + k * 4 * cells;
      for (size_t i = 0; i < n; ++i) {
        const uint32_t value = static_cast<uint32_t>(lists[k][i]);
        for (size_t byte = 0; byte < 4; ++byte) {
          list[byte * cells + cell + i] = static_cast<uint8_t>(value >> (8 * byte));
        }
      }
    }
    cell += n;
  }
  uLongf packedSize = compressBound(uLong(plain.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, plain.data(), uLong(plain.size()), 1) != Z_OK ||
      packedSize >= step.coded.size()) {
    return;
  }
  packed.resize(packedSize);
  packed.shrink_to_fit();
  step.coded = std::move(packed);
  step.codedSize = static_cast<uint32_t>(plain.size());
  step.cells = static_cast<uint32_t>(cells);
  step.compressed = true;
}

void EditHistory::end(const LevelGrid& grid) {
  if (!openAct_) return;
  openAct_.reset();
  Step step;
  if (openShape_ && !(*openShape_ == shapeOf(grid))) {
    step.shapeBefore = std::move(openShape_);
    step.shapeAfter = shapeOf(grid);
  }
  bool changed = false;
  if (painted_) {
    step.coded = std::move(painted_->coded);
    step.listStart = painted_->listStart;
    step.codedSize = painted_->codedSize;
    changed = true;
  } else {
    changed = codeChanges(grid, step);
  }
  forgetNotes();
  if (!changed && !step.shapeBefore) return;
  for (const Step& dropped : undone_) bytes_ -= stepBytes(dropped);
  undone_.clear();
  bytes_ += stepBytes(step);
  done_.push_back(std::move(step));
  ++generation_;
  dropOldestPastBound();
}

void EditHistory::apply(const Step& step, bool after, LevelGrid& grid) {
  Plane* const planes[2] = {&grid.tilePlane, &grid.objectPlane};
  if (step.compressed) {
    inflated_.resize(step.codedSize);
    uLongf size = step.codedSize;
    const int result =
        uncompress(inflated_.data(), &size, step.coded.data(), uLong(step.coded.size()));
    assert(result == Z_OK && size == step.codedSize && "a step inflates to what it was");
    (void)result;
    const size_t cells = step.cells;
    const uint8_t* const runsEnd = inflated_.data() + step.listStart[TilesBefore];
    const uint8_t* const values = runsEnd + (after ? 2 : 0) * 4 * cells;
    size_t cell = 0;
    int h = 0;
    for (const uint8_t* runs = inflated_.data(); runs < runsEnd;) {
      h += static_cast<int>(takeNumber(runs));
      const uint32_t v = takeNumber(runs);
      const uint32_t n = takeNumber(runs);
      assert(inPlanes(h, int(v + n - 1)) && "a recorded cell lies in the planes");
      for (size_t k = 0; k < 2; ++k) {
        const uint8_t* const list = values + k * 4 * cells + cell;
        int32_t* const column = (*planes[k])[size_t(h)].data() + v;
        for (size_t i = 0; i < n; ++i) {
          column[i] = static_cast<int32_t>(uint32_t(list[i]) | uint32_t(list[cells + i]) << 8 |
                                           uint32_t(list[2 * cells + i]) << 16 |
                                           uint32_t(list[3 * cells + i]) << 24);
        }
      }
      cell += n;
    }
  } else if (!step.coded.empty()) {
    const uint8_t* const coded = step.coded.data();
    const uint8_t* const runsEnd = coded + step.listStart[TilesBefore];
    for (size_t k = 0; k < 2; ++k) {
      const size_t list = (after ? TilesAfter : TilesBefore) + k;
      // A plane the step left as it was holds its values already.
      if (listEmpty(step.listStart, step.codedSize, list)) continue;
      ValueReader reader{coded + step.listStart[list]};
      const uint8_t* runs = coded;
      int h = 0;
      while (runs < runsEnd) {
        h += static_cast<int>(takeNumber(runs));
        const uint32_t v = takeNumber(runs);
        const uint32_t n = takeNumber(runs);
        assert(inPlanes(h, int(v + n - 1)) && "a recorded cell lies in the planes");
        reader.fill((*planes[k])[size_t(h)].data() + v, n);
      }
    }
  }
  applyShape(after ? step.shapeAfter : step.shapeBefore, grid);
  ++generation_;
}

bool EditHistory::undo(LevelGrid& grid) {
  end(grid);
  if (done_.empty()) return false;
  apply(done_.back(), false, grid);
  undone_.push_back(std::move(done_.back()));
  done_.pop_back();
  return true;
}

bool EditHistory::redo(LevelGrid& grid) {
  end(grid);
  if (undone_.empty()) return false;
  apply(undone_.back(), true, grid);
  done_.push_back(std::move(undone_.back()));
  undone_.pop_back();
  return true;
}

void EditHistory::clear() {
  forgetNotes();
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
