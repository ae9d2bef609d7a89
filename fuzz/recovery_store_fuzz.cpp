// libFuzzer target for reading the recovery store from any files: a recovery, an open mark, an
// earlier version's recovery and its .folder file, as others could have left them there.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "support/fuzz_properties.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string failure =
      brimstack::fuzzing::checkRecoveryStore(std::span<const uint8_t>(data, size));
  if (!failure.empty()) {
    std::fprintf(stderr, "checkRecoveryStore: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
