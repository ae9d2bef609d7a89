// The digest the recovery store names its files by (64-bit FNV-1a as 16 lower-case hex digits),
// written out here again rather than taken from the store: the names are kept across versions,
// so a recovery one build wrote must be found by the next.
#ifndef BRIMSTACK_TEST_SUPPORT_RECOVERY_NAMES_H
#define BRIMSTACK_TEST_SUPPORT_RECOVERY_NAMES_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace brimstack {

inline std::string recoveryDigestOf(std::string_view text) {
  uint64_t hash = 14695981039346656037ull;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
  return digits;
}

}  // namespace brimstack

#endif
