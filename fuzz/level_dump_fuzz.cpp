// libFuzzer target for undump's reader on any text: a refused text is told by its line, an
// accepted one is a level a file can hold, and its dump and its level file read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "support/fuzz_properties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string failure =
      brimstack::fuzzing::checkLevelDump(std::span<const uint8_t>(data, size));
  if (!failure.empty()) {
    std::fprintf(stderr, "checkLevelDump: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
