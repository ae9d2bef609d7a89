// libFuzzer target for the Tiled import on any text: no exception, a refused map in our words, and
// an accepted one a level of the map's size whose kept values all lie on the map and whose own
// map imports as the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "support/fuzz_properties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string failure =
      brimstack::fuzzing::checkTiledImport(std::span<const uint8_t>(data, size));
  if (!failure.empty()) {
    std::fprintf(stderr, "checkTiledImport: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
