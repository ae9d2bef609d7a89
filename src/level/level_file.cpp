// Reader and writer of the level file, and the header of a new level.
#include "level/level_file.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "files/file_io.h"
#include "level_file_paths.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <immintrin.h>
#define BRIMSTACK_LEVEL_SSE2 1
#endif

namespace brimstack {

namespace {

// For the header (a plain vector) and for the careful writer's buffer alike.
template <typename Bytes>
void appendCell(Bytes& out, int32_t value) {
  const std::array<uint8_t, 2> cell = encodeCell(value);
  out.push_back(cell[0]);
  out.push_back(cell[1]);
}

// A header length field: the value's encoding where it fits 32 bits, else its low 16 bits (the
// same two bytes for any value of 0 or more). Sizes read from a stranger's header may be up to
// 65535 each, whose product does not fit.
void appendLength(LevelHeader& out, int64_t value) {
  const bool fits = value >= INT32_MIN && value <= INT32_MAX;
  appendCell(out, static_cast<int32_t>(fits ? value : value & 0xFFFF));
}

bool sizeFitsPlanes(int mapH, int mapV) { return mapH <= kMaxLevelSize && mapV <= kMaxLevelSize; }

}  // namespace

std::string levelFileName(std::string_view levelName) {
  std::string name = "LEVEL0";
  name += levelName;
  name += ".RVL";
  return name;
}

std::array<uint8_t, 2> encodeCell(int32_t value) {
  const auto low = static_cast<uint8_t>(value & 0xFF);
  if (value >= 256) {
    return {low, static_cast<uint8_t>((value >> 8) & 0xFF)};
  }
  return {low, 0};
}

LevelHeader buildHeader(int mapH, int mapV) {
  const int64_t cells = int64_t{mapH} * mapV;
  LevelHeader header;
  header.reserve(kHeaderSize);
  appendLength(header, 4 * cells + 28);  // what follows the first 8 bytes of the saved file
  header.insert(header.end(), {0, 0});
  appendCell(header, mapH);
  appendCell(header, mapV);
  header.insert(header.end(), {2, 0, 255, 0, 255, 255, 255, 0, 255, 255});
  appendLength(header, 2 * cells);  // one plane in bytes
  for (int i = 0; i < 4; ++i) {
    header.insert(header.end(), {255, 255, 255, 0});
  }
  return header;
}

int32_t LevelReader::nextCell() {
  uint8_t low = byte(readPos);
  uint8_t high = byte(readPos + 1);
  readPos += 2;
  if (low == kRunMarker && high == kRunMarker) {
    pendingCount = byte(readPos) + 256 * byte(readPos + 1);
    readPos += 2;
    low = byte(readPos);
    high = byte(readPos + 1);
    readPos += 2;
  }
  // Tested at every cell: while a run is owed, the next cell reads the same value bytes again.
  repeatOwed = pendingCount > 1;
  if (repeatOwed) {
    --pendingCount;
    readPos -= 2;
  }
  return high * 256 + low;
}

namespace {

// The plain reading of the format, cell by cell: run records, short files and all.
void readCarefully(LevelGrid& grid, std::span<const uint8_t> file) {
  LevelReader reader{file};
  const int mapH = reader.byte(4) + 256 * reader.byte(5);
  const int mapV = reader.byte(6) + 256 * reader.byte(7);
  if (!sizeFitsPlanes(mapH, mapV)) {
    grid.mapH = 0;
    grid.mapV = 0;
    grid.header.clear();
    grid.fileRefused = true;
    return;
  }
  grid.mapH = mapH;
  grid.mapV = mapV;
  grid.fileRefused = false;
  for (int v = 1; v <= mapV; ++v) {
    for (int h = 1; h <= mapH; ++h) {
      grid.tilePlane[h][v] = reader.nextCell();
    }
  }
  grid.header.assign(
      file.begin(), file.begin() + static_cast<std::ptrdiff_t>(std::min(file.size(), kHeaderSize)));
  for (int v = 1; v <= mapV; ++v) {
    for (int h = 1; h <= mapH; ++h) {
      grid.objectPlane[h][v] = reader.nextCell();
    }
  }
}

FileBytes writeCarefully(const LevelGrid& grid) {
  FileBytes out;
  if (!sizeFitsPlanes(grid.mapH, grid.mapV)) {
    return out;
  }
  const size_t cells = grid.mapH > 0 && grid.mapV > 0 ? size_t(grid.mapH) * size_t(grid.mapV) : 0;
  out.reserve(grid.header.size() + 4 * cells);
  out.insert(out.end(), grid.header.begin(), grid.header.end());
  for (const Plane* plane : {&grid.tilePlane, &grid.objectPlane}) {
    for (int v = 1; v <= grid.mapV; ++v) {
      for (int h = 1; h <= grid.mapH; ++h) {
        appendCell(out, (*plane)[h][v]);
      }
    }
  }
  return out;
}

// ---- The fast ways ----
// A clean file (no run record, every cell present) is a row-major array of 16-bit cells, while
// the planes are held column by column ([h][v]); so reading and writing are a transpose, done in
// 8 x 8 blocks of cells in SSE2 or AVX2 vectors, and cell by cell at the edges and elsewhere.

constexpr uint16_t kRunMarkerPair = kRunMarker * 257;

uint16_t loadCell(const uint8_t* at) {
  uint16_t cell;
  std::memcpy(&cell, at, 2);  // little-endian only: the callers check
  return cell;
}

// Copies the cells of rows vFrom..vTo, columns hFrom..hTo from the row-major cells into the
// plane; true when one of them is the run marker pair.
bool copyCellsIn(Plane& plane, const uint8_t* cells, int mapH, int hFrom, int hTo, int vFrom,
                 int vTo) {
  bool marker = false;
  for (int v = vFrom; v <= vTo; ++v) {
    const uint8_t* row = cells + 2 * size_t(v - 1) * size_t(mapH);
    for (int h = hFrom; h <= hTo; ++h) {
      const uint16_t cell = loadCell(row + 2 * (h - 1));
      marker |= cell == kRunMarkerPair;
      plane[h][v] = cell;
    }
  }
  return marker;
}

// The other way: the plane's cells of those rows and columns into the row-major cells, each as
// encodeCell stores it.
void copyCellsOut(uint8_t* cells, const Plane& plane, int mapH, int hFrom, int hTo, int vFrom,
                  int vTo) {
  for (int v = vFrom; v <= vTo; ++v) {
    uint8_t* row = cells + 2 * size_t(v - 1) * size_t(mapH);
    for (int h = hFrom; h <= hTo; ++h) {
      const std::array<uint8_t, 2> cell = encodeCell(plane[h][v]);
      row[2 * (h - 1)] = cell[0];
      row[2 * (h - 1) + 1] = cell[1];
    }
  }
}

#ifdef BRIMSTACK_LEVEL_SSE2
// The largest multiple of 8 cells from 1 up that fits a size: what the 8 x 8 blocks cover.
int blockedEnd(int size) { return size / 8 * 8; }

// The 32-bit round that the reader's and the writer's 8 x 8 transposes share: within each half of
// t, pairs 0 and 2, then 1 and 3, interleaved by 32-bit lanes into u.
void interleavePairs(const __m128i (&t)[8], __m128i (&u)[8]) {
  for (int half = 0; half < 2; ++half) {
    const __m128i* tt = t + 4 * half;
    u[4 * half + 0] = _mm_unpacklo_epi32(tt[0], tt[2]);
    u[4 * half + 1] = _mm_unpackhi_epi32(tt[0], tt[2]);
    u[4 * half + 2] = _mm_unpacklo_epi32(tt[1], tt[3]);
    u[4 * half + 3] = _mm_unpackhi_epi32(tt[1], tt[3]);
  }
}

// Reads one plane of a clean file; true when a run marker pair was met.
bool readPlaneFast(Plane& plane, const uint8_t* cells, int mapH, int mapV) {
  const int hEnd = blockedEnd(mapH);
  const int vEnd = blockedEnd(mapV);
  const __m128i markers = _mm_set1_epi16(static_cast<short>(kRunMarkerPair));
  const __m128i zero = _mm_setzero_si128();
  __m128i met = zero;
  for (int v0 = 1; v0 <= vEnd; v0 += 8) {
    const uint8_t* rows = cells + 2 * size_t(v0 - 1) * size_t(mapH);
    for (int h0 = 1; h0 <= hEnd; h0 += 8) {
      __m128i r[8];
      for (int b = 0; b < 8; ++b) {
        r[b] = _mm_loadu_si128(
            reinterpret_cast<const __m128i*>(rows + 2 * (size_t(b) * size_t(mapH) + h0 - 1)));
        met = _mm_or_si128(met, _mm_cmpeq_epi16(r[b], markers));
      }
      // Two rounds of interleaving leave, in u[j] and u[j + 4], rows 0..3 and 4..7 of columns
      // 2j and 2j + 1; widening each half with zeros gives four int32 cells of one column.
      __m128i t[8];
      for (int b = 0; b < 4; ++b) {
        t[2 * b] = _mm_unpacklo_epi16(r[2 * b], r[2 * b + 1]);
        t[2 * b + 1] = _mm_unpackhi_epi16(r[2 * b], r[2 * b + 1]);
      }
      __m128i u[8];
      interleavePairs(t, u);
      for (int j = 0; j < 4; ++j) {
        int32_t* even = &plane[h0 + 2 * j][v0];
        int32_t* odd = &plane[h0 + 2 * j + 1][v0];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(even), _mm_unpacklo_epi16(u[j], zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(even + 4), _mm_unpacklo_epi16(u[j + 4], zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(odd), _mm_unpackhi_epi16(u[j], zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(odd + 4), _mm_unpackhi_epi16(u[j + 4], zero));
      }
    }
  }
  bool marker = _mm_movemask_epi8(met) != 0;
  marker |= copyCellsIn(plane, cells, mapH, hEnd + 1, mapH, 1, vEnd);
  marker |= copyCellsIn(plane, cells, mapH, 1, mapH, vEnd + 1, mapV);
  return marker;
}

// Writes one plane; false when a cell of the 8 x 8 blocks lies outside 0..65535, whose stored
// bytes the careful writer then works out (the cells at the edges go through encodeCell here).
bool writePlaneFast(uint8_t* cells, const Plane& plane, int mapH, int mapV) {
  const int hEnd = blockedEnd(mapH);
  const int vEnd = blockedEnd(mapV);
  __m128i seen = _mm_setzero_si128();
  for (int v0 = 1; v0 <= vEnd; v0 += 8) {
    uint8_t* rows = cells + 2 * size_t(v0 - 1) * size_t(mapH);
    for (int h0 = 1; h0 <= hEnd; h0 += 8) {
      // With every cell in 0..65535, an even column's int32 cells or'ed with the next column's
      // shifted up by 16 bits interleave the two columns' 16-bit cells: t[2k] holds rows 0..3 of
      // columns 2k and 2k + 1, t[2k + 1] rows 4..7. Two more rounds of interleaving give rows.
      __m128i t[8];
      for (int k = 0; k < 4; ++k) {
        const int32_t* even = &plane[h0 + 2 * k][v0];
        const int32_t* odd = &plane[h0 + 2 * k + 1][v0];
        for (int half = 0; half < 2; ++half) {
          const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(even + 4 * half));
          const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(odd + 4 * half));
          seen = _mm_or_si128(seen, _mm_or_si128(low, high));
          t[2 * k + half] = _mm_or_si128(low, _mm_slli_epi32(high, 16));
        }
      }
      __m128i u[8];
      interleavePairs(t, u);
      for (int j = 0; j < 4; ++j) {
        uint8_t* at = rows + 2 * (h0 - 1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 2 * size_t(2 * j) * size_t(mapH)),
                         _mm_unpacklo_epi64(u[j], u[j + 4]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 2 * size_t(2 * j + 1) * size_t(mapH)),
                         _mm_unpackhi_epi64(u[j], u[j + 4]));
      }
    }
  }
  copyCellsOut(cells, plane, mapH, hEnd + 1, mapH, 1, vEnd);
  copyCellsOut(cells, plane, mapH, 1, mapH, vEnd + 1, mapV);
  const __m128i outside = _mm_srli_epi32(seen, 16);
  return _mm_movemask_epi8(_mm_cmpeq_epi32(outside, _mm_setzero_si128())) == 0xFFFF;
}

#if defined(__GNUC__) || defined(__clang__)
// The same blocks in 32-byte vectors, on machines that have AVX2 (asked once, at run time):
// half the instructions of the 16-byte way, which is what bounds both.
#define BRIMSTACK_LEVEL_AVX2 1

bool haveWideVectors() {
  static const bool have = __builtin_cpu_supports("avx2") != 0;
  return have;
}

// The 4 x 4 transpose of 32-bit pairs both ways of a block share, lane by lane: out[p] holds pair
// p of each of in[0..3].
__attribute__((target("avx2"), always_inline)) inline void transposePairs(const __m256i (&in)[4],
                                                                          __m256i (&out)[4]) {
  const __m256i a0 = _mm256_unpacklo_epi32(in[0], in[1]);
  const __m256i a1 = _mm256_unpackhi_epi32(in[0], in[1]);
  const __m256i a2 = _mm256_unpacklo_epi32(in[2], in[3]);
  const __m256i a3 = _mm256_unpackhi_epi32(in[2], in[3]);
  out[0] = _mm256_unpacklo_epi64(a0, a2);
  out[1] = _mm256_unpackhi_epi64(a0, a2);
  out[2] = _mm256_unpacklo_epi64(a1, a3);
  out[3] = _mm256_unpackhi_epi64(a1, a3);
}

__attribute__((target("avx2"))) bool readPlaneWide(Plane& plane, const uint8_t* cells, int mapH,
                                                   int mapV) {
  const int hEnd = blockedEnd(mapH);
  const int vEnd = blockedEnd(mapV);
  const size_t rowBytes = 2 * size_t(mapH);
  const __m256i markers = _mm256_set1_epi16(static_cast<short>(kRunMarkerPair));
  const __m256i lowHalves = _mm256_set1_epi32(0xFFFF);
  __m256i met = _mm256_setzero_si256();
  // The columns' address is taken once: a vector store may alias anything, the plane's own
  // pointer to them too, which the compiler would otherwise load again after every store.
  PlaneColumn* const columns = plane.data();
  for (int v0 = 1; v0 <= vEnd; v0 += 8) {
    const uint8_t* rows = cells + rowBytes * size_t(v0 - 1);
    for (int h0 = 1; h0 <= hEnd; h0 += 8) {
      const uint8_t* at = rows + 2 * (h0 - 1);
      // r[b]: row b, then row b + 4, eight cells each, seen as four 32-bit pairs of columns.
      __m256i r[4];
      for (int b = 0; b < 4; ++b) {
        const __m128i upper = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + b * rowBytes));
        const __m128i lower =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + (b + 4) * rowBytes));
        r[b] = _mm256_inserti128_si256(_mm256_castsi128_si256(upper), lower, 1);
        met = _mm256_or_si256(met, _mm256_cmpeq_epi16(r[b], markers));
      }
      // A 4 x 4 transpose of those pairs leaves in d[p] the pair p of every row; its low halves
      // are then column 2p and its high halves column 2p + 1, split by a mask and a shift rather
      // than by more shuffles, which are what bounds this loop.
      __m256i d[4];
      transposePairs(r, d);
      for (int p = 0; p < 4; ++p) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(&columns[h0 + 2 * p][v0]),
                            _mm256_and_si256(d[p], lowHalves));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(&columns[h0 + 2 * p + 1][v0]),
                            _mm256_srli_epi32(d[p], 16));
      }
    }
  }
  bool marker = _mm256_testz_si256(met, met) == 0;
  marker |= copyCellsIn(plane, cells, mapH, hEnd + 1, mapH, 1, vEnd);
  marker |= copyCellsIn(plane, cells, mapH, 1, mapH, vEnd + 1, mapV);
  return marker;
}

__attribute__((target("avx2"))) bool writePlaneWide(uint8_t* cells, const Plane& plane, int mapH,
                                                    int mapV) {
  const int hEnd = blockedEnd(mapH);
  const int vEnd = blockedEnd(mapV);
  const size_t rowBytes = 2 * size_t(mapH);
  __m256i seen = _mm256_setzero_si256();
  for (int v0 = 1; v0 <= vEnd; v0 += 8) {
    uint8_t* rows = cells + rowBytes * size_t(v0 - 1);
    for (int h0 = 1; h0 <= hEnd; h0 += 8) {
      uint8_t* at = rows + 2 * (h0 - 1);
      // t[k], lane m: row m's cells of columns 2k and 2k + 1 side by side, as in the 16-byte way.
      __m256i t[4];
      for (int k = 0; k < 4; ++k) {
        const __m256i even =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&plane[h0 + 2 * k][v0]));
        const __m256i odd =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&plane[h0 + 2 * k + 1][v0]));
        seen = _mm256_or_si256(seen, _mm256_or_si256(even, odd));
        t[k] = _mm256_or_si256(even, _mm256_slli_epi32(odd, 16));
      }
      // x[m]: row m, then row m + 4.
      __m256i x[4];
      transposePairs(t, x);
      for (int m = 0; m < 4; ++m) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at + m * rowBytes),
                         _mm256_castsi256_si128(x[m]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at + (m + 4) * rowBytes),
                         _mm256_extracti128_si256(x[m], 1));
      }
    }
  }
  copyCellsOut(cells, plane, mapH, hEnd + 1, mapH, 1, vEnd);
  copyCellsOut(cells, plane, mapH, 1, mapH, vEnd + 1, mapV);
  return _mm256_testz_si256(seen, _mm256_set1_epi32(static_cast<int>(0xFFFF0000u))) != 0;
}
#endif
#else
bool readPlaneFast(Plane& plane, const uint8_t* cells, int mapH, int mapV) {
  return copyCellsIn(plane, cells, mapH, 1, mapH, 1, mapV);
}

bool writePlaneFast(uint8_t* cells, const Plane& plane, int mapH, int mapV) {
  copyCellsOut(cells, plane, mapH, 1, mapH, 1, mapV);
  return true;
}
#endif

// Reads a file that holds every cell and no run record; false (the grid then half written, which
// the careful reading overwrites whole) for any other file or on a big-endian machine.
// One plane each way, in the widest vectors allowed and at hand.
bool readPlane(Plane& plane, const uint8_t* cells, int mapH, int mapV, bool wide) {
#ifdef BRIMSTACK_LEVEL_AVX2
  if (wide && haveWideVectors()) {
    return readPlaneWide(plane, cells, mapH, mapV);
  }
#endif
  static_cast<void>(wide);
  return readPlaneFast(plane, cells, mapH, mapV);
}

bool writePlane(uint8_t* cells, const Plane& plane, int mapH, int mapV, bool wide) {
#ifdef BRIMSTACK_LEVEL_AVX2
  if (wide && haveWideVectors()) {
    return writePlaneWide(cells, plane, mapH, mapV);
  }
#endif
  static_cast<void>(wide);
  return writePlaneFast(cells, plane, mapH, mapV);
}

bool readFast(LevelGrid& grid, std::span<const uint8_t> file, bool wide) {
  if constexpr (std::endian::native != std::endian::little) {
    return false;
  }
  if (file.size() < kHeaderSize) {
    return false;
  }
  const int mapH = file[4] + 256 * file[5];
  const int mapV = file[6] + 256 * file[7];
  if (mapH < 1 || mapV < 1 || !sizeFitsPlanes(mapH, mapV)) {
    return false;
  }
  const size_t planeBytes = 2 * size_t(mapH) * size_t(mapV);
  if (file.size() < kHeaderSize + 2 * planeBytes) {
    return false;
  }
  const uint8_t* tiles = file.data() + kHeaderSize;
  if (readPlane(grid.tilePlane, tiles, mapH, mapV, wide) ||
      readPlane(grid.objectPlane, tiles + planeBytes, mapH, mapV, wide)) {
    return false;
  }
  grid.mapH = mapH;
  grid.mapV = mapV;
  grid.fileRefused = false;
  grid.header.assign(file.begin(), file.begin() + kHeaderSize);
  return true;
}

// Writes a level of 1..256 by 1..256 cells on a little-endian machine; false for anything else,
// and for cells outside 0..65535 in the blocks.
bool writeFast(const LevelGrid& grid, FileBytes& out, bool wide) {
  if constexpr (std::endian::native != std::endian::little) {
    return false;
  }
  if (grid.mapH < 1 || grid.mapV < 1 || !sizeFitsPlanes(grid.mapH, grid.mapV)) {
    return false;
  }
  const size_t planeBytes = 2 * size_t(grid.mapH) * size_t(grid.mapV);
  out.resize(grid.header.size() + 2 * planeBytes);
  std::copy(grid.header.begin(), grid.header.end(), out.begin());
  uint8_t* tiles = out.data() + grid.header.size();
  return writePlane(tiles, grid.tilePlane, grid.mapH, grid.mapV, wide) &&
         writePlane(tiles + planeBytes, grid.objectPlane, grid.mapH, grid.mapV, wide);
}

}  // namespace

LevelPath readLevelBytesBy(LevelGrid& grid, std::span<const uint8_t> file, LevelPath allowed) {
  if (allowed != LevelPath::Careful && readFast(grid, file, allowed == LevelPath::Fast)) {
    return LevelPath::Fast;
  }
  readCarefully(grid, file);
  return LevelPath::Careful;
}

FileBytes levelFileBytesBy(const LevelGrid& grid, LevelPath allowed, LevelPath* taken) {
  FileBytes out;
  const bool fast =
      allowed != LevelPath::Careful && writeFast(grid, out, allowed == LevelPath::Fast);
  if (taken != nullptr) {
    *taken = fast ? LevelPath::Fast : LevelPath::Careful;
  }
  if (fast) {
    return out;  // moved, not copied
  }
  return writeCarefully(grid);
}

bool readLevelBytes(LevelGrid& grid, std::span<const uint8_t> file) {
  return readLevelBytesBy(grid, file, LevelPath::Fast) == LevelPath::Fast;
}

FileBytes levelFileBytes(const LevelGrid& grid) { return levelFileBytesBy(grid, LevelPath::Fast); }

size_t levelFileSize(const LevelGrid& grid) {
  if (!sizeFitsPlanes(grid.mapH, grid.mapV)) return 0;
  const size_t cells = grid.mapH > 0 && grid.mapV > 0 ? size_t(grid.mapH) * size_t(grid.mapV) : 0;
  return grid.header.size() + 4 * cells;
}

void loadLevel(LevelGrid& grid, const std::string& levelName) {
  grid.fileRefused = false;
  const std::string path = levelFileName(levelName);
  // A missing file is left missing: choosing a name writes nothing, F5 does.
  FileStart file = readFileStart(path, kMaxLevelFileBytes);
  // A file that exists but cannot be read loads as an empty level, like a missing one; unlike a
  // missing one it is someone's file, so it is marked to be kept.
  readLevelBytes(grid, file.bytes);
  // The planes are cleared as if before the reading: either way of reading writes every cell of
  // the level it reads (none for a size beyond the planes), so only the rest of them is zeroed.
  clearGridOutside(grid, grid.mapH, grid.mapV);
  if (file.outcome == ReadOutcome::Unreadable) {
    grid.fileRefused = true;
  }
}

WriteOutcome saveLevel(const Folder& folder, const LevelGrid& grid, const std::string& levelName) {
  if (!sizeFitsPlanes(grid.mapH, grid.mapV)) {
    return WriteOutcome{false, "the level is larger than 256 x 256"};
  }
  return replaceFileIn(folder, levelFileName(levelName), levelFileBytes(grid),
                       WriteScope::WorkingFolder);
}

WriteOutcome saveLevel(const LevelGrid& grid, const std::string& levelName) {
  const FolderOpening working = openFolder(".");
  if (!working.folder.isOpen()) return WriteOutcome{false, "the working folder is gone"};
  return saveLevel(working.folder, grid, levelName);
}

std::string levelFileDamage(std::span<const uint8_t> file) {
  if (file.size() < kHeaderSize) {
    return "it is " + std::to_string(file.size()) + " bytes, shorter than a level's header";
  }
  LevelReader reader{file};
  const int mapH = reader.byte(4) + 256 * reader.byte(5);
  const int mapV = reader.byte(6) + 256 * reader.byte(7);
  if (!sizeFitsPlanes(mapH, mapV)) {
    return "its size " + std::to_string(mapH) + " x " + std::to_string(mapV) +
           " is above 256, and the editor refuses it";
  }
  const int64_t cells = int64_t{2} * mapH * mapV;
  for (int64_t k = 0; k < cells; ++k) reader.nextCell();
  const size_t needed = reader.usedEnd();
  if (file.size() != needed) {
    return "it is " + std::to_string(file.size()) + " bytes, but its header and cells need " +
           std::to_string(needed);
  }
  return {};
}

}  // namespace brimstack
