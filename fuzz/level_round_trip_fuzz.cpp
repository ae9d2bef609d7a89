// libFuzzer target: load any bytes, save, load again; the second load gives back what the first
// left wherever the level format can hold it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "support/fuzz_properties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string failure =
      brimstack::fuzzing::checkLevelRoundTrip(std::span<const uint8_t>(data, size));
  if (!failure.empty()) {
    std::fprintf(stderr, "checkLevelRoundTrip: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
