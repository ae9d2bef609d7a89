// Scans along a column of cells four at a time: how long a run of one value (or of anything but
// it) is, and how far two pairs of columns agree or differ. The fill tools and the undo history
// look at whole levels with them, where one cell at a time would cost more than the edit.
#ifndef BRIMSTACK_EDITOR_CELL_SCAN_H
#define BRIMSTACK_EDITOR_CELL_SCAN_H

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define BRIMSTACK_CELL_SCAN_AVX2 1
#endif

namespace brimstack::scan_cells {

// The vectors the whole-column scans use: Widest, 32-byte ones on machines with AVX2 (asked once,
// at run time); Narrow, 16-byte ones alone, as on machines without it. Tests hold the one to the
// other.
enum class Vectors { Widest, Narrow };

#if BRIMSTACK_CELL_SCAN_AVX2
inline bool haveWideVectors() {
  static const bool have = __builtin_cpu_supports("avx2") != 0;
  return have;
}

inline bool useWide(Vectors vectors) { return vectors == Vectors::Widest && haveWideVectors(); }

__attribute__((target("avx2"))) inline __m256i equalWide(const int32_t* p, __m256i wanted) {
  return _mm256_cmpeq_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), wanted);
}

// The bits of rows 0..255 equal to value, 32 cells to a step: the compares of four vectors packed
// to bytes, whose 4-byte groups the packing leaves interleaved and one permute puts in order.
__attribute__((target("avx2"))) inline void maskWordsWide(const int32_t* column, int32_t value,
                                                          uint64_t* mask) {
  const __m256i wanted = _mm256_set1_epi32(value);
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  for (size_t w = 0; w < 4; ++w) {
    uint64_t word = 0;
    for (size_t half = 0; half < 2; ++half) {
      const int32_t* const p = column + w * 64 + half * 32;
      const __m256i bytes = _mm256_packs_epi16(
          _mm256_packs_epi32(equalWide(p, wanted), equalWide(p + 8, wanted)),
          _mm256_packs_epi32(equalWide(p + 16, wanted), equalWide(p + 24, wanted)));
      const __m256i inOrder = _mm256_permutevar8x32_epi32(bytes, order);
      word |= uint64_t(static_cast<uint32_t>(_mm256_movemask_epi8(inOrder))) << (half * 32);
    }
    mask[w] = word;
  }
}

__attribute__((target("avx2"))) inline void fillCellsWide(int32_t* p, size_t n, int32_t value) {
  const __m256i wanted = _mm256_set1_epi32(value);
  size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i), wanted);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i + 8), wanted);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i + 16), wanted);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i + 24), wanted);
  }
  for (; i + 8 <= n; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i), wanted);
  for (; i < n; ++i) p[i] = value;
}
#endif

#if defined(__SSE2__)
inline __m128i load4(const int32_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
// One bit for each of the four cells that equal.
inline int equalMask(__m128i a, __m128i b) {
  return _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(a, b)));
}
#endif

// How many of the n values from p equal value (same = true), or how many differ from it.
inline size_t runOf(const int32_t* p, size_t n, int32_t value, bool same = true) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi32(value);
  const int whole = same ? 0xF : 0;
  // Sixteen cells a step while they all agree, then four.
  while (i + 16 <= n) {
    const __m128i a = _mm_cmpeq_epi32(load4(p + i), wanted);
    const __m128i b = _mm_cmpeq_epi32(load4(p + i + 4), wanted);
    const __m128i c = _mm_cmpeq_epi32(load4(p + i + 8), wanted);
    const __m128i d = _mm_cmpeq_epi32(load4(p + i + 12), wanted);
    const __m128i all = same ? _mm_and_si128(_mm_and_si128(a, b), _mm_and_si128(c, d))
                             : _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d));
    if (_mm_movemask_ps(_mm_castsi128_ps(all)) != whole) break;
    i += 16;
  }
  while (i + 4 <= n && equalMask(load4(p + i), wanted) == whole) i += 4;
#endif
  while (i < n && (p[i] == value) == same) ++i;
  return i;
}

// Writes value into the n cells from p, sixteen (or 32) a step.
inline void fillCells(int32_t* p, size_t n, int32_t value, Vectors vectors = Vectors::Widest) {
#if BRIMSTACK_CELL_SCAN_AVX2
  if (useWide(vectors)) {
    fillCellsWide(p, n, value);
    return;
  }
#endif
  (void)vectors;
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi32(value);
  for (; i + 16 <= n; i += 16) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), wanted);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 4), wanted);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 8), wanted);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i + 12), wanted);
  }
#endif
  for (; i < n; ++i) p[i] = value;
}

// How many of the n values from p differ from value.
inline size_t countOther(const int32_t* p, size_t n, int32_t value) {
  size_t i = 0;
  size_t other = 0;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi32(value);
  __m128i equal = _mm_setzero_si128();  // minus the number of equal values, in four lanes
  for (; i + 4 <= n; i += 4) equal = _mm_add_epi32(equal, _mm_cmpeq_epi32(load4(p + i), wanted));
  alignas(16) int32_t lanes[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), equal);
  other = i - size_t(-(lanes[0] + lanes[1] + lanes[2] + lanes[3]));
#endif
  for (; i < n; ++i) other += p[i] != value;
  return other;
}

// How many of the n values before end (end[-1], end[-2], ...) equal value.
inline size_t runBackOf(const int32_t* end, size_t n, int32_t value) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi32(value);
  while (i + 4 <= n && equalMask(load4(end - i - 4), wanted) == 0xF) i += 4;
#endif
  while (i < n && end[-1 - static_cast<ptrdiff_t>(i)] == value) ++i;
  return i;
}

// How many of the n cells from the start are changed (changed = true: a before and its after
// differ in either plane) or are not.
inline size_t changeRun(const int32_t* tilesBefore, const int32_t* objectsBefore,
                        const int32_t* tiles, const int32_t* objects, size_t n, bool changed) {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const int whole = changed ? 0 : 0xF;
  while (i + 4 <= n) {
    const __m128i difference =
        _mm_or_si128(_mm_xor_si128(load4(tilesBefore + i), load4(tiles + i)),
                     _mm_xor_si128(load4(objectsBefore + i), load4(objects + i)));
    if (equalMask(difference, zero) != whole) break;
    i += 4;
  }
#endif
  while (i < n && ((tilesBefore[i] != tiles[i]) || (objectsBefore[i] != objects[i])) == changed) {
    ++i;
  }
  return i;
}

// A column's cells as bits, one for each row 0..319 (the planes' rows and some to spare), in
// words from the lowest rows.
constexpr size_t kMaskWords = 5;

// Sets the bit of each of rows 1..height (at most 256) of the column whose value is value; the
// other bits are cleared.
inline void maskOf(const int32_t* column, int32_t value, int height, uint64_t* mask,
                   Vectors vectors = Vectors::Widest) {
  for (size_t w = 0; w < kMaskWords; ++w) mask[w] = 0;
  int row = 0;
#if BRIMSTACK_CELL_SCAN_AVX2
  if (useWide(vectors)) {
    maskWordsWide(column, value, mask);
    row = 256;
  }
#endif
  (void)vectors;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi32(value);
  // Rows 0..255 a word at a time, sixteen cells to a step.
  for (; row < 256; row += 64) {
    uint64_t word = 0;
    for (int part = 0; part < 64; part += 16) {
      const int32_t* const p = column + row + part;
      const __m128i a = _mm_cmpeq_epi32(load4(p), wanted);
      const __m128i b = _mm_cmpeq_epi32(load4(p + 4), wanted);
      const __m128i c = _mm_cmpeq_epi32(load4(p + 8), wanted);
      const __m128i d = _mm_cmpeq_epi32(load4(p + 12), wanted);
      const __m128i bytes = _mm_packs_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d));
      word |= uint64_t(static_cast<uint32_t>(_mm_movemask_epi8(bytes))) << part;
    }
    mask[size_t(row) / 64] = word;
  }
#endif
  for (; row <= 256; ++row) {
    mask[size_t(row) / 64] |= uint64_t(column[row] == value) << (size_t(row) % 64);
  }
  // Only rows 1..height count.
  mask[0] &= ~uint64_t{1};
  const int end = height + 1;
  for (size_t w = 0; w < kMaskWords; ++w) {
    const int from = int(w) * 64;
    if (end <= from) {
      mask[w] = 0;
    } else if (end < from + 64) {
      mask[w] &= (uint64_t{1} << (end - from)) - 1;
    }
  }
}

// Whether no bit of the column is set.
inline bool maskEmpty(const uint64_t* mask) {
  uint64_t any = 0;
  for (size_t w = 0; w < kMaskWords; ++w) any |= mask[w];
  return any == 0;
}

inline bool maskHas(const uint64_t* mask, int row) {
  return (mask[size_t(row) / 64] >> (size_t(row) % 64)) & 1;
}

// The first row from row on whose bit is set (kMaskWords * 64 when none).
inline int maskNext(const uint64_t* mask, int row) {
  size_t w = size_t(row) / 64;
  uint64_t bits = mask[w] & (~uint64_t{0} << (size_t(row) % 64));
  while (bits == 0) {
    if (++w == kMaskWords) return int(kMaskWords * 64);
    bits = mask[w];
  }
  return int(w * 64) + std::countr_zero(bits);
}

// The first row after row whose bit is clear: one past the end of row's run.
inline int maskRunEnd(const uint64_t* mask, int row) {
  size_t w = size_t(row) / 64;
  uint64_t clear = ~mask[w] & (~uint64_t{0} << (size_t(row) % 64));
  while (clear == 0) {
    if (++w == kMaskWords) return int(kMaskWords * 64);
    clear = ~mask[w];
  }
  return int(w * 64) + std::countr_zero(clear);
}

// The first row of row's run (row's bit set; row 0's never is).
inline int maskRunStart(const uint64_t* mask, int row) {
  size_t w = size_t(row) / 64;
  // The bits of rows up to row; a shift of 63 gives 0, and 0 - 1 every bit.
  uint64_t clear = ~mask[w] & ((uint64_t{2} << (size_t(row) % 64)) - 1);
  while (clear == 0) {
    if (w-- == 0) return 0;
    clear = ~mask[w];
  }
  return int(w * 64) + 64 - std::countl_zero(clear);
}

// Clears the bits of rows first..last: the words between the first and the last whole.
inline void maskClear(uint64_t* mask, int first, int last) {
  const size_t firstWord = size_t(first) / 64;
  const size_t lastWord = size_t(last) / 64;
  const uint64_t fromFirst = ~uint64_t{0} << (size_t(first) % 64);
  const uint64_t toLast = ~uint64_t{0} >> (63 - size_t(last) % 64);
  if (firstWord == lastWord) {
    mask[firstWord] &= ~(fromFirst & toLast);
    return;
  }
  mask[firstWord] &= ~fromFirst;
  for (size_t w = firstWord + 1; w < lastWord; ++w) mask[w] = 0;
  mask[lastWord] &= ~toLast;
}

}  // namespace brimstack::scan_cells

#endif
