// libFuzzer target for loadBitmap's rule on any bytes: a refused file changes nothing, a loaded
// one fills exactly its block and its colour table's palette entries.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "support/fuzz_properties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string failure =
      brimstack::fuzzing::checkBitmapLoad(std::span<const uint8_t>(data, size));
  if (!failure.empty()) {
    std::fprintf(stderr, "checkBitmapLoad: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
