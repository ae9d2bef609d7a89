// Reads a resource bitmap through the file layer and the BMP rule.
#include "drawing/resource_bitmap.h"

#include "files/file_io.h"
#include "platform/paths.h"

namespace brimstack {

ResourceBitmapLoad loadResourceBitmap(std::string_view resourcePath, std::span<uint8_t> block,
                                      Palette& palette) {
  ResourceBitmapLoad load;
  const FileStart file = readFileStart(nativePath(resourcePath), bitmapReadLimit(block.size()));
  if (file.outcome != ReadOutcome::Read) {
    load.reason = file.reason;
    return load;
  }
  load.result = loadBitmapBytes(file.bytes, block, palette, &load.reason);
  if (load.result == BitmapResult::Loaded) load.reason.clear();
  return load;
}

}  // namespace brimstack
