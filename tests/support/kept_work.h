// What the recovery store keeps of a level of a working folder, for whole-run tests: the newest
// recovery's level bytes, how many are kept, and dropping them all between cases.
#ifndef BRIMSTACK_TEST_SUPPORT_KEPT_WORK_H
#define BRIMSTACK_TEST_SUPPORT_KEPT_WORK_H

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "store/recovery.h"

namespace brimstack {

inline std::string realFolder(const std::filesystem::path& folder = ".") {
  return std::filesystem::canonical(folder).string();
}

inline std::vector<KeptWork> keptOf(const std::string& levelFile,
                                    const std::filesystem::path& folder = ".") {
  return listKeptWork(realFolder(folder), levelFile).kept;
}

// The level bytes of the newest recovery kept of levelFile; empty when none is kept.
inline std::vector<uint8_t> newestKeptBytes(const std::string& levelFile,
                                            const std::filesystem::path& folder = ".") {
  const std::vector<KeptWork> kept = keptOf(levelFile, folder);
  if (kept.empty()) return {};
  const KeptBytes bytes = readKeptWork(realFolder(folder), kept.front());
  return std::vector<uint8_t>(bytes.bytes.begin(), bytes.bytes.end());
}

inline void dropAllKept(const std::string& levelFile, const std::filesystem::path& folder = ".") {
  for (const KeptWork& kept : keptOf(levelFile, folder)) dropKeptWork(realFolder(folder), kept);
}

}  // namespace brimstack

#endif
