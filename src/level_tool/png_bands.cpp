// The banded PNG writer. Each band is raw-deflated on its own (no history from the band before,
// so threads need not wait for each other) and ends with a sync flush, which leaves the stream
// on a byte boundary with no final block; the last band finishes the stream. The bands' Adler-32
// sums are combined in picture order, so the zlib stream is the same whoever compressed what.
#include "level_tool/png_bands.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "files/file_io.h"

namespace brimstack {

namespace {

// zlib's header for a level: deflate with a 32 KiB window, the level's FLEVEL, and the check
// bits that make the two bytes a multiple of 31.
std::array<uint8_t, 2> zlibHeader(int level) {
  const int flevel = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
  const int first = 0x78;
  int second = flevel << 6;
  second += 31 - (first * 256 + second) % 31;
  return {uint8_t(first), uint8_t(second)};
}

// A thread's own memory beside its band: zlib's state (about 256 KiB at level 6) and the
// drawing's scratch screen.
constexpr size_t kThreadOverhead = size_t(768) << 10;

using Bytes = std::vector<uint8_t, UnsetElementsAllocator<uint8_t>>;

void putBigEndian(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

// One chunk handed on: its length, type and prefix, then the body as it is, then the suffix
// and the CRC of type and data.
bool sendChunk(const ByteSink& sink, const char (&type)[5], std::span<const uint8_t> prefix,
               std::span<const uint8_t> body, std::span<const uint8_t> suffix = {}) {
  std::vector<uint8_t> head;
  putBigEndian(head, uint32_t(prefix.size() + body.size() + suffix.size()));
  head.insert(head.end(), type, type + 4);
  head.insert(head.end(), prefix.begin(), prefix.end());
  // (zlib takes a null buffer for a request of the starting value, so empty parts are skipped.)
  const auto more = [](uLong crc, std::span<const uint8_t> part) {
    return part.empty() ? crc : crc32(crc, part.data(), uInt(part.size()));
  };
  std::vector<uint8_t> tail(suffix.begin(), suffix.end());
  const uLong crc = more(more(more(crc32(0, nullptr, 0), std::span(head).subspan(4)), body), tail);
  putBigEndian(tail, uint32_t(crc));
  return sink(head) && sink(body) && sink(tail);
}

// One chunk: length, type, data (a prefix, the body, a suffix) and the CRC of type and data.
void putChunk(std::vector<uint8_t>& out, const char (&type)[5], std::span<const uint8_t> prefix,
              std::span<const uint8_t> body, std::span<const uint8_t> suffix = {}) {
  putBigEndian(out, uint32_t(prefix.size() + body.size() + suffix.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), prefix.begin(), prefix.end());
  out.insert(out.end(), body.begin(), body.end());
  out.insert(out.end(), suffix.begin(), suffix.end());
  const uLong crc = crc32(crc32(0, nullptr, 0), out.data() + start, uInt(out.size() - start));
  putBigEndian(out, uint32_t(crc));
}

// A raw deflate stream of its own, kept for the thread's every band.
class Deflater {
 public:
  explicit Deflater(int level) {
    ready_ = deflateInit2(&stream_, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
  }
  ~Deflater() {
    if (ready_) deflateEnd(&stream_);
  }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  // The band compressed into out, ending on a byte boundary, or ending the stream when last.
  bool compress(std::span<const uint8_t> raw, bool last, Bytes& out) {
    if (!ready_ || deflateReset(&stream_) != Z_OK) return false;
    // A sync flush adds an empty stored block (at most 6 bytes) to what deflateBound allows.
    out.resize(deflateBound(&stream_, uLong(raw.size())) + 16);
    stream_.next_in = const_cast<Bytef*>(raw.data());
    stream_.avail_in = uInt(raw.size());
    stream_.next_out = out.data();
    stream_.avail_out = uInt(out.size());
    const int result = deflate(&stream_, last ? Z_FINISH : Z_SYNC_FLUSH);
    if (result != (last ? Z_STREAM_END : Z_OK) || stream_.avail_in != 0 || stream_.avail_out == 0) {
      return false;
    }
    out.resize(out.size() - stream_.avail_out);
    return true;
  }

 private:
  z_stream stream_{};
  bool ready_ = false;
};

// What the threads share: the next band to take, and the file as far as the bands in order have
// reached.
struct Stitching {
  const BandedPicture& picture;
  size_t paletteSize;
  int level;
  int bands;
  std::mutex mutex;
  std::condition_variable turn;
  int nextToTake = 0;    // under mutex
  int nextToAppend = 0;  // under mutex
  uLong adler = 1;       // of the bands appended
  std::string error;     // the first failure; the others stop at their next band
  const ByteSink& sink;
};

void compressBands(Stitching& s, const NewRowDrawing& newDrawing) {
  const BandedPicture& picture = s.picture;
  const size_t stride = size_t(picture.width) + 1;
  try {
    const DrawRows draw = newDrawing();
    Deflater deflater(s.level);
    Bytes raw;
    Bytes packed;
    for (;;) {
      int band = 0;
      {
        const std::lock_guard lock(s.mutex);
        if (!s.error.empty() || s.nextToTake == s.bands) return;
        band = s.nextToTake++;
      }
      const int firstRow = band * picture.bandRows;
      const int rows = std::min(picture.bandRows, picture.height - firstRow);
      raw.resize(stride * size_t(rows));
      for (int y = 0; y < rows; ++y) raw[size_t(y) * stride] = 0;  // filter None
      draw(firstRow, rows, raw.data() + 1, stride);
      bool inPalette = true;
      if (s.paletteSize < 256) {
        for (int y = 0; y < rows && inPalette; ++y) {
          const uint8_t* row = raw.data() + size_t(y) * stride + 1;
          inPalette =
              std::all_of(row, row + picture.width, [&](uint8_t i) { return i < s.paletteSize; });
        }
      }
      // A row the same as the one above it (every copy of a scaled row, and runs of plain
      // cells) becomes the Up filter's zeros, which deflate packs better than the copy itself.
      for (int y = rows - 1; y > 0; --y) {
        uint8_t* row = raw.data() + size_t(y) * stride;
        if (std::memcmp(row + 1, row + 1 - stride, size_t(picture.width)) != 0) continue;
        row[0] = 2;
        std::memset(row + 1, 0, size_t(picture.width));
      }
      const bool last = band == s.bands - 1;
      const bool compressed = inPalette && deflater.compress(raw, last, packed);
      const uLong adler = adler32(adler32(0, nullptr, 0), raw.data(), uInt(raw.size()));

      std::unique_lock lock(s.mutex);
      s.turn.wait(lock, [&] { return s.nextToAppend == band || !s.error.empty(); });
      if (!s.error.empty()) return;
      if (!compressed) {
        s.error = inPalette ? "zlib could not compress the picture"
                            : "a pixel names a colour beyond the palette";
        s.turn.notify_all();
        return;
      }
      s.adler = adler32_combine(s.adler, adler, z_off_t(raw.size()));
      const uLong adlerSoFar = s.adler;
      lock.unlock();
      // Only the band whose turn it is gets here, so the bands reach the file in order; the
      // others meanwhile take, draw and compress bands of their own.
      const std::array<uint8_t, 2> header = zlibHeader(s.level);
      std::vector<uint8_t> trailer;
      if (last) putBigEndian(trailer, uint32_t(adlerSoFar));
      const bool sent = sendChunk(
          s.sink, "IDAT", band == 0 ? std::span<const uint8_t>(header) : std::span<const uint8_t>(),
          packed, trailer);
      lock.lock();
      if (!sent && s.error.empty()) s.error = "the picture could not be written";
      ++s.nextToAppend;
      s.turn.notify_all();
      if (!sent) return;
    }
  } catch (const std::exception& e) {
    const std::lock_guard lock(s.mutex);
    if (s.error.empty())
      s.error = dynamic_cast<const std::bad_alloc*>(&e) ? "out of memory" : e.what();
    s.turn.notify_all();
  }
}

}  // namespace

size_t bandBytes(int width, int rows) { return (size_t(width) + 1) * size_t(rows); }

std::string writePngIndexedInBands(const BandedPicture& picture, std::span<const Rgb> palette,
                                   const NewRowDrawing& newDrawing, const ByteSink& sink,
                                   const BandWork& work) {
  if (picture.width <= 0 || picture.height <= 0 || picture.bandRows <= 0) {
    return "the picture's size is wrong";
  }
  if (palette.empty() || palette.size() > 256) return "the palette is not 1 to 256 colours";

  std::vector<uint8_t> start;
  static constexpr std::array<uint8_t, 8> kSignature = {0x89, 'P',  'N',  'G',
                                                        '\r', '\n', 0x1A, '\n'};
  // Assigned rather than inserted into the empty vector, which g++ 12 at -O3 warns of wrongly.
  start.assign(kSignature.begin(), kSignature.end());
  std::vector<uint8_t> header;
  putBigEndian(header, uint32_t(picture.width));
  putBigEndian(header, uint32_t(picture.height));
  // 8 bits a pixel, palette colour, deflate, adaptive filters, no interlace.
  header.insert(header.end(), {8, 3, 0, 0, 0});
  putChunk(start, "IHDR", {}, header);
  std::vector<uint8_t> colours;
  for (const Rgb& c : palette) colours.insert(colours.end(), {c.red, c.green, c.blue});
  putChunk(start, "PLTE", {}, colours);
  if (!sink(start)) return "the picture could not be written";

  const int bands = (picture.height + picture.bandRows - 1) / picture.bandRows;
  const unsigned machine = std::max(1u, usableProcessors());
  const size_t perThread = bandBytes(picture.width, picture.bandRows) + kThreadOverhead;
  const size_t affordable = std::max<size_t>(1, work.bandBytesInFlight / perThread);
  const size_t threads =
      std::min({size_t(work.threads == 0 ? machine : work.threads), size_t(bands), affordable});

  Stitching stitching{
      picture, palette.size(), std::clamp(work.level, 1, 9), bands, {}, {}, 0, 0, 1, {}, sink};
  std::vector<std::thread> helpers;
  try {
    for (size_t i = 1; i < threads; ++i) {
      helpers.emplace_back([&] { compressBands(stitching, newDrawing); });
    }
  } catch (const std::system_error&) {
    // Fewer helpers than asked for still give the same bytes.
  }
  compressBands(stitching, newDrawing);
  for (std::thread& helper : helpers) helper.join();
  if (!stitching.error.empty()) return "cannot encode the picture: " + stitching.error;
  std::vector<uint8_t> end;
  putChunk(end, "IEND", {}, {});
  if (!sink(end)) return "the picture could not be written";
  return {};
}

PngBytes encodePngIndexedInBands(const BandedPicture& picture, std::span<const Rgb> palette,
                                 const NewRowDrawing& newDrawing, const BandWork& work) {
  PngBytes result;
  result.error = writePngIndexedInBands(
      picture, palette, newDrawing,
      [&result](std::span<const uint8_t> piece) {
        result.bytes.insert(result.bytes.end(), piece.begin(), piece.end());
        return true;
      },
      work);
  if (!result.error.empty()) result.bytes.clear();
  return result;
}

}  // namespace brimstack
