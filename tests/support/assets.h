// The committed assets (assets/BKResources and assets/levels), laid out in a working folder for a
// test or a benchmark the way the set-up command lays them out for a user.
#ifndef BRIMSTACK_TEST_SUPPORT_ASSETS_H
#define BRIMSTACK_TEST_SUPPORT_ASSETS_H

#include <filesystem>

namespace brimstack {

// The repository's assets folder.
inline std::filesystem::path assetsFolder() { return BRIMSTACK_ASSETS; }

// Copies BKResources into folder (replacing what is there) and each sample level that folder
// does not hold yet.
inline void layOutWorkFolder(const std::filesystem::path& folder, bool withLevels = true) {
  namespace fs = std::filesystem;
  fs::create_directories(folder / "BKResources");
  for (const auto& entry : fs::directory_iterator(assetsFolder() / "BKResources")) {
    fs::copy_file(entry.path(), folder / "BKResources" / entry.path().filename(),
                  fs::copy_options::overwrite_existing);
  }
  if (!withLevels) return;
  for (const auto& entry : fs::directory_iterator(assetsFolder() / "levels")) {
    fs::copy_file(entry.path(), folder / entry.path().filename(), fs::copy_options::skip_existing);
  }
}

}  // namespace brimstack

#endif
