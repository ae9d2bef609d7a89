// Fresh folders of a test's own under the system's temporary folder, made with std::filesystem
// alone so that the tests make them alike on every platform.
#ifndef BRIMSTACK_TEST_SUPPORT_TEMPORARY_FOLDER_H
#define BRIMSTACK_TEST_SUPPORT_TEMPORARY_FOLDER_H

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

namespace brimstack {

// Makes an empty folder named prefix-<16 random hex digits> that no one else has made, open to its
// owner alone; throws std::runtime_error when none can be made.
inline std::filesystem::path makeTemporaryFolder(std::string_view prefix) {
  namespace fs = std::filesystem;
  // Seeded from the clock as well, in case the random device is a fixed sequence.
  static std::mt19937_64 random(
      (uint64_t{std::random_device{}()} << 32) ^
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  const fs::path top = fs::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[17];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
    const fs::path folder = top / (std::string(prefix) + "-" + suffix);
    std::error_code error;
    if (fs::create_directory(folder, error)) {  // false when the name is taken
      fs::permissions(folder, fs::perms::owner_all, error);
      return folder;
    }
  }
  throw std::runtime_error("cannot make a temporary folder in " + top.string());
}

// A folder that lies in both places: a link where the system makes them for anyone, a copy
// otherwise (Windows lets only some users make links).
inline void shareFolder(const std::filesystem::path& folder, const std::filesystem::path& at) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::create_directory_symlink(folder, at, error);
  if (error) fs::copy(folder, at, fs::copy_options::recursive);
}

}  // namespace brimstack

#endif
