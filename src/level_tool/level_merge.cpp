// The three-way merge of levels. A cell outside a level's size has no value there ("no cell"),
// which counts as a value of its own: a cell a side adds by growing the level is that side's
// change, and a cell it removes by shrinking is a change the other side's edit of it conflicts
// with. The merged size is settled first, since the cells' merge depends on which exist.
#include "level_tool/level_merge.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "level/level_file.h"
#include "level_tool/level_compare.h"

namespace brimstack {

namespace {

struct CellValue {
  bool present = false;
  int32_t value = 0;
  bool operator==(const CellValue&) const = default;
};

// A conflict found while the planes are walked in their own order, told in the rows' order.
struct CellConflict {
  int v = 0;
  int h = 0;
  bool objects = false;
  std::string line;
};

bool inLevel(const LevelGrid& grid, int h, int v) { return h <= grid.mapH && v <= grid.mapV; }

CellValue valueOf(const LevelGrid& grid, bool objects, int h, int v) {
  if (!inLevel(grid, h, v)) return {};
  return {true, (objects ? grid.objectPlane : grid.tilePlane)[h][v]};
}

std::string words(const CellValue& value, bool objects) {
  if (!value.present) return "no cell";
  return objects ? objectWords(value.value) : std::to_string(value.value);
}

std::string sizeName(const LevelGrid& grid) {
  return std::to_string(grid.mapH) + " x " + std::to_string(grid.mapV);
}

bool sameSize(const LevelGrid& a, const LevelGrid& b) {
  return a.mapH == b.mapH && a.mapV == b.mapV;
}

// Whether ours changed any cell that theirs's size leaves out.
bool oursChangedOutside(const LevelGrid& base, const LevelGrid& ours, const LevelGrid& theirs) {
  for (int v = 1; v <= ours.mapV; ++v) {
    for (int h = 1; h <= ours.mapH; ++h) {
      if (inLevel(theirs, h, v)) continue;
      for (const bool objects : {false, true}) {
        if (valueOf(ours, objects, h, v) != valueOf(base, objects, h, v)) return true;
      }
    }
  }
  return false;
}

// Header bytes that hold the size or lengths that follow from it.
constexpr std::array<size_t, 8> kSizeBytes = {0, 1, 4, 5, 6, 7, 18, 19};

bool followsTheSize(size_t at) {
  return std::find(kSizeBytes.begin(), kSizeBytes.end(), at) != kSizeBytes.end();
}

LevelHeader mergeHeaders(const LevelHeader& base, const LevelHeader& ours,
                         const LevelHeader& theirs, bool sizeFromOurs,
                         std::vector<std::string>& conflicts) {
  LevelHeader merged = sizeFromOurs ? ours : theirs;
  if (base.size() != kHeaderSize || ours.size() != kHeaderSize || theirs.size() != kHeaderSize) {
    return merged;  // a new level's empty file on a side: the header comes with the size
  }
  for (size_t at = 0; at < kHeaderSize; ++at) {
    if (followsTheSize(at)) continue;
    const uint8_t b = base[at];
    const uint8_t o = ours[at];
    const uint8_t t = theirs[at];
    if (o == t || t == b) {
      merged[at] = o;
    } else if (o == b) {
      merged[at] = t;
    } else {
      merged[at] = o;
      conflicts.push_back("header byte " + std::to_string(at) + ": ours " + std::to_string(o) +
                          ", theirs " + std::to_string(t) + ", base " + std::to_string(b));
    }
  }
  return merged;
}

std::string conflictLine(int h, int v, bool objects, const CellValue& b, const CellValue& o,
                         const CellValue& t) {
  return cellRunName(h, h, v) + (objects ? " object" : " tile") + ": ours " + words(o, objects) +
         ", theirs " + words(t, objects) + ", base " + words(b, objects);
}

void putInRowOrder(std::vector<CellConflict>& found, std::vector<std::string>& lines) {
  std::sort(found.begin(), found.end(), [](const CellConflict& a, const CellConflict& b) {
    if (a.v != b.v) return a.v < b.v;
    return a.h != b.h ? a.h < b.h : a.objects < b.objects;
  });
  for (CellConflict& conflict : found) lines.push_back(std::move(conflict.line));
}

}  // namespace

LevelMerge mergeLevels(const LevelGrid& base, const LevelGrid& ours, const LevelGrid& theirs) {
  LevelMerge merge;
  merge.grid = std::make_unique<LevelGrid>();
  LevelGrid& merged = *merge.grid;

  bool sizeFromOurs = true;
  if (!sameSize(ours, theirs)) {
    if (sameSize(ours, base)) {
      // Theirs alone resized; an edit of ours in what that leaves out keeps our size instead.
      sizeFromOurs = oursChangedOutside(base, ours, theirs);
    }
    if (sizeFromOurs && !sameSize(theirs, base)) {
      merge.conflicts.push_back("size: ours " + sizeName(ours) + ", theirs " + sizeName(theirs) +
                                ", base " + sizeName(base));
    }
  }
  const LevelGrid& sized = sizeFromOurs ? ours : theirs;
  merged.mapH = sized.mapH;
  merged.mapV = sized.mapV;
  merged.header =
      mergeHeaders(base.header, ours.header, theirs.header, sizeFromOurs, merge.conflicts);

  // Ours already holds every value but those taken from theirs; cells ours lacks are set below.
  merged.tilePlane = ours.tilePlane;
  merged.objectPlane = ours.objectPlane;
  std::vector<CellConflict> cellConflicts;
  const auto conflict = [&](int h, int v, bool objects, const CellValue& b, const CellValue& o,
                            const CellValue& t) {
    cellConflicts.push_back({v, h, objects, conflictLine(h, v, objects, b, o, t)});
  };

  // The cells all three levels hold, column by column as the planes lie in memory: nearly every
  // cell of a merge, so the plain three-way choice on the values alone.
  const int commonH = std::clamp(std::min({base.mapH, ours.mapH, theirs.mapH}), 0, kMaxLevelSize);
  const int commonV = std::clamp(std::min({base.mapV, ours.mapV, theirs.mapV}), 0, kMaxLevelSize);
  for (const bool objects : {false, true}) {
    const Plane& b = objects ? base.objectPlane : base.tilePlane;
    const Plane& o = objects ? ours.objectPlane : ours.tilePlane;
    const Plane& t = objects ? theirs.objectPlane : theirs.tilePlane;
    Plane& m = objects ? merged.objectPlane : merged.tilePlane;
    for (int h = 1; h <= commonH; ++h) {
      for (int v = 1; v <= commonV; ++v) {
        const int32_t bv = b[h][v];
        const int32_t ov = o[h][v];
        const int32_t tv = t[h][v];
        if (ov == tv || tv == bv) continue;
        if (ov == bv) {
          m[h][v] = tv;
          ++merge.fromTheirs;
        } else {
          conflict(h, v, objects, {true, bv}, {true, ov}, {true, tv});
        }
      }
    }
  }

  // The rest: cells some level lacks.
  const int width = std::clamp(std::max({base.mapH, ours.mapH, theirs.mapH}), 0, kMaxLevelSize);
  const int height = std::clamp(std::max({base.mapV, ours.mapV, theirs.mapV}), 0, kMaxLevelSize);
  for (int v = 1; v <= height; ++v) {
    for (int h = 1; h <= width; ++h) {
      if (h <= commonH && v <= commonV) {
        h = commonH;
        continue;
      }
      const bool kept = inLevel(merged, h, v);
      for (const bool objects : {false, true}) {
        const CellValue b = valueOf(base, objects, h, v);
        const CellValue o = valueOf(ours, objects, h, v);
        const CellValue t = valueOf(theirs, objects, h, v);
        CellValue result = o;
        if (!kept) {
          // Left out by the size: lost, unless neither side had changed it.
          if ((o.present && o != b) || (t.present && t != b)) conflict(h, v, objects, b, o, t);
          continue;
        }
        if (o == t || t == b) {
          result = o;
        } else if (o == b) {
          result = t.present ? t : o;  // a cell only our size keeps stays ours
        } else {
          conflict(h, v, objects, b, o, t);
        }
        if (result != o) ++merge.fromTheirs;
        (objects ? merged.objectPlane : merged.tilePlane)[h][v] = result.value;
      }
    }
  }
  putInRowOrder(cellConflicts, merge.conflicts);
  return merge;
}

std::optional<MergedFile> mergeStoredLevels(const StoredCells& base, const StoredCells& ours,
                                            const StoredCells& theirs) {
  const int mapH = ours.mapH();
  const int mapV = ours.mapV();
  if (base.mapH() != mapH || theirs.mapH() != mapH || base.mapV() != mapV ||
      theirs.mapV() != mapV) {
    return std::nullopt;
  }
  MergedFile merge;
  merge.bytes.assign(ours.file().begin(), ours.file().end());
  const auto headerOf = [](const StoredCells& cells) {
    return LevelHeader(cells.file().begin(), cells.file().begin() + kHeaderSize);
  };
  const LevelHeader header =
      mergeHeaders(headerOf(base), headerOf(ours), headerOf(theirs), true, merge.conflicts);
  std::copy(header.begin(), header.end(), merge.bytes.begin());

  // Both planes as one stream of cells, in the file's order.
  const uint8_t* b = base.file().data();
  const uint8_t* o = ours.file().data();
  const uint8_t* t = theirs.file().data();
  uint8_t* m = merge.bytes.data();
  const size_t planeCells = size_t(mapH) * size_t(mapV);
  std::vector<CellConflict> cellConflicts;
  for (size_t cell = 0; cell < 2 * planeCells; ++cell) {
    const size_t at = kHeaderSize + 2 * cell;
    const int32_t bv = b[at] | b[at + 1] << 8;
    const int32_t ov = o[at] | o[at + 1] << 8;
    const int32_t tv = t[at] | t[at + 1] << 8;
    if (ov == tv || tv == bv) continue;
    if (ov == bv) {
      m[at] = t[at];
      m[at + 1] = t[at + 1];
      ++merge.fromTheirs;
      continue;
    }
    const bool objects = cell >= planeCells;
    const size_t inPlane = cell % planeCells;
    const int h = 1 + int(inPlane % size_t(mapH));
    const int v = 1 + int(inPlane / size_t(mapH));
    cellConflicts.push_back(
        {v, h, objects, conflictLine(h, v, objects, {true, bv}, {true, ov}, {true, tv})});
  }
  putInRowOrder(cellConflicts, merge.conflicts);
  return merge;
}

}  // namespace brimstack
