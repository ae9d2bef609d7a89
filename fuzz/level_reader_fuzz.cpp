// libFuzzer target for the level reader on any bytes: the size and header it keeps, the cells it
// reads, and no write outside the level's cells.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "support/fuzz_properties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string failure =
      brimstack::fuzzing::checkLevelReader(std::span<const uint8_t>(data, size));
  if (!failure.empty()) {
    std::fprintf(stderr, "checkLevelReader: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
