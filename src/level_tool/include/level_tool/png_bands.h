// Writes a palette PNG a band of rows at a time: bands are drawn and compressed on several
// threads at once and stitched into one zlib stream, so the whole picture is never in memory and
// the bytes do not depend on how many threads did the work.
#ifndef BRIMSTACK_LEVEL_TOOL_PNG_BANDS_H
#define BRIMSTACK_LEVEL_TOOL_PNG_BANDS_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "level_tool/png_writer.h"
#include "platform/screen.h"

namespace brimstack {

// Puts the palette indices of picture rows firstRow .. firstRow + rowCount - 1 at pixels, row i
// at pixels + i * stride.
using DrawRows = std::function<void(int firstRow, int rowCount, uint8_t* pixels, size_t stride)>;

// Each thread calls it once, for a drawing with scratch state of its own.
using NewRowDrawing = std::function<DrawRows()>;

struct BandedPicture {
  int width = 0;
  int height = 0;
  // Rows in each band but the last: the band boundaries, so the bytes, follow from the picture.
  int bandRows = 0;
};

// What the encoding may use.
struct BandWork {
  // 0: as many as the process may run on at once (usableProcessors).
  unsigned threads = 0;
  // Bytes of bands held at once, drawn or compressed, across all threads; at least one band is
  // always allowed.
  size_t bandBytesInFlight = size_t(16) << 20;
  // zlib's, 1 to 9. Measured on LEVEL03 (see the README): 6 makes the smallest file but for a
  // few per cent, and with the bands on every core its time hardly shows in the process's.
  int level = 6;
};

// The raw bytes of a band (a filter byte and `width` indices a row), which BandWork's budget
// counts.
size_t bandBytes(int width, int rows);

// The PNG of the picture, compressed band by band and handed to the sink as each band is
// finished, in order, so that only the bands in flight are ever in memory; every index the
// drawing puts must name one of the palette's 1 to 256 colours. "" when the whole picture was
// handed on, else why not (the sink may then have had the start of it).
std::string writePngIndexedInBands(const BandedPicture& picture, std::span<const Rgb> palette,
                                   const NewRowDrawing& newDrawing, const ByteSink& sink,
                                   const BandWork& work = {});

// The same PNG collected in memory.
PngBytes encodePngIndexedInBands(const BandedPicture& picture, std::span<const Rgb> palette,
                                 const NewRowDrawing& newDrawing, const BandWork& work = {});

}  // namespace brimstack

#endif
