// A working folder for the editor laid out from our own assets (the resource bitmaps and the
// sample levels), wherever they were installed or left in the source tree: brimstack-level init,
// and the editor's own folder on its first use.
#ifndef BRIMSTACK_STORE_WORKING_FOLDER_H
#define BRIMSTACK_STORE_WORKING_FOLDER_H

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace brimstack {

// Where an installed program at executable keeps its assets: ../share/brimstack-editor from bin/.
std::filesystem::path installedAssetsFor(const std::filesystem::path& executable);

// Where the assets lie for the program at executable: the installed share/brimstack-editor beside
// its bin/ folder, else sourceAssets (the source tree's assets/, for runs from a build tree).
// A folder counts only when it holds both BKResources/ and levels/.
std::optional<std::filesystem::path> findAssets(const std::filesystem::path& executable,
                                                const std::filesystem::path& sourceAssets);

// Creates folder (and its parents) and folder/BKResources when missing, writes every bitmap of
// assets/BKResources into folder/BKResources, replacing the regular file there, and each sample
// level of assets/levels into folder where nothing of that name exists (a FIFO, a folder and a
// link that leads nowhere count too), so a user's level is never overwritten. Links on the path
// of folder are followed; below it none is: BKResources that is a link, or a link, folder, FIFO
// or device in a bitmap's place, is refused, so that nothing outside folder is ever written.
// Tells each file written, and each level kept with what has its name, on report. On the first
// failure returns the reason ("cannot write ...: a link") and stops.
std::optional<std::string> layOutWorkingFolder(const std::filesystem::path& assets,
                                               const std::filesystem::path& folder,
                                               std::ostream& report);

}  // namespace brimstack

#endif
