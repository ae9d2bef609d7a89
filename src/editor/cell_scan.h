// Scans along a column of cells four at a time: how long a run of one value (or of anything but
// it) is, and how far two pairs of columns agree or differ. The fill tools and the undo history
// look at whole levels with them, where one cell at a time would cost more than the edit.
#ifndef BRIMSTACK_EDITOR_CELL_SCAN_H
#define BRIMSTACK_EDITOR_CELL_SCAN_H

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace brimstack::scan_cells {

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
  while (i + 4 <= n && equalMask(load4(p + i), wanted) == whole) i += 4;
#endif
  while (i < n && (p[i] == value) == same) ++i;
  return i;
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

}  // namespace brimstack::scan_cells

#endif
