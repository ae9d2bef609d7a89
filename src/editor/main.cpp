// brimstack-editor: the level editor in a real window, started in the working folder that holds
// BKResources and the level files; its options choose that folder and the window's scale.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor.h"
#include "files/file_io.h"
#include "platform/sdl/sdl_platform.h"
#include "store/working_folder.h"

namespace {

constexpr int kExitUsage = 2;
static_assert(brimstack::kMaxWindowScale == 4, "the usage text names the largest scale");

constexpr const char* kUsage =
    "usage: brimstack-editor [--folder DIR | --user-folder] [--scale N|auto] [--version] [--help]\n"
    "Edits the level files of the working folder, which holds BKResources (by default the\n"
    "current folder).\n"
    "  --folder DIR  works in DIR instead\n"
    "  --user-folder works in your own Brimstack folder (~/Brimstack; on Windows in your\n"
    "                profile folder), laid out on first use as brimstack-level init does\n"
    "  --scale N     shows every pixel as an N x N block, N from 1 to 4 (default 1: 800 x 600)\n"
    "  --scale auto  the largest such N whose window fits the display\n"
    "  --version     prints the version and ends\n"
    "  --help        prints this and ends\n";

#ifdef BRIMSTACK_SOURCE_ASSETS
constexpr const char* kSourceAssets = BRIMSTACK_SOURCE_ASSETS;
#else
constexpr const char* kSourceAssets = "";
#endif

// The user's own working folder: Brimstack in the home folder (the profile folder on Windows).
// The home folder must be there already: one the system names wrongly is told, never made.
std::optional<std::filesystem::path> userFolder(std::string& whyNot) {
  const brimstack::HomeFolder home = brimstack::userHomeFolder();
  if (home.path.empty()) {
    whyNot = "no home folder: " + home.whyNone;
    return std::nullopt;
  }
  const std::filesystem::path path = brimstack::pathFromUtf8(home.path);
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (!std::filesystem::is_directory(status)) {
    whyNot = "no home folder: " + home.path +
             (std::filesystem::exists(status) ? " is not a folder" : " does not exist");
    return std::nullopt;
  }
  return path / "Brimstack";
}

// Moves into the folder the editor is to work in, laying out the user's own on first use (when it
// has no BKResources yet); says on the console where it works. The reason when it cannot.
std::optional<std::string> enterWorkingFolder(const std::filesystem::path& folder, bool layOut,
                                              const char* argv0) {
  std::error_code error;
  if (layOut && !std::filesystem::exists(folder / "BKResources", error)) {
    const std::optional<std::filesystem::path> assets =
        brimstack::findAssets(brimstack::executablePath(argv0), kSourceAssets);
    if (!assets) {
      return "cannot lay out " + brimstack::utf8Path(folder) +
             ": our resource bitmaps and sample levels were not found beside the program";
    }
    std::ostringstream report;
    if (auto failed = brimstack::layOutWorkingFolder(*assets, folder, report)) return failed;
    std::printf("brimstack-editor: laid out %s for its first use\n",
                brimstack::utf8Path(folder).c_str());
  }
  std::filesystem::current_path(folder, error);
  if (error) return "cannot work in " + brimstack::utf8Path(folder) + ": " + error.message();
  std::printf("brimstack-editor: working folder %s\n", brimstack::utf8Path(folder).c_str());
  return std::nullopt;
}

// The window scale a --scale value asks for: 1..4, or kFitDisplayScale for "auto".
std::optional<int> parseScale(std::string_view text) {
  if (text == "auto") return brimstack::kFitDisplayScale;
  if (text.size() == 1 && text[0] >= '1' && text[0] < '1' + brimstack::kMaxWindowScale) {
    return text[0] - '0';
  }
  return std::nullopt;
}

// The window is named for the program as it was started, without its folder, nor the ".exe" that
// Windows programs carry (so that it reads alike, and tests find it by the same name, everywhere).
// The title is UTF-8, as SDL takes it.
std::string windowTitle(const std::string& started) {
  if (started.empty()) return "brimstack-editor";
  const std::filesystem::path name = brimstack::pathFromUtf8(started).filename();
  std::string extension = brimstack::utf8Path(name.extension());
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return brimstack::utf8Path(extension == ".exe" ? name.stem() : name);
}

int usageError(const std::string& message) {
  std::fprintf(stderr, "brimstack-editor: %s\n%s", message.c_str(), kUsage);
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  // A save past the file-size limit fails and is told as any failed save is, and editing goes on.
  brimstack::ignoreFileSizeSignal();
  // Nothing the editor does is expected to throw; should something (memory running out) do so,
  // the user gets a line that says so rather than an abort.
  try {
    // As UTF-8 on every system (on Windows read from its UTF-16 command line).
    const std::vector<std::string> args = brimstack::commandLineArguments(argc, argv);
    const size_t count = args.size();
    int scale = 1;
    std::optional<std::filesystem::path> folder;
    bool userFolderAsked = false;
    for (size_t i = 1; i < count; ++i) {
      const std::string_view word = args[i];
      if (word == "--help" || word == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
      }
      if (word == "--version") {
        std::printf("brimstack-editor %s\n", BRIMSTACK_VERSION);
        return 0;
      }
      if (word == "--folder") {
        if (i + 1 >= count || args[i + 1].empty()) return usageError("--folder needs a folder");
        if (folder || userFolderAsked) return usageError("one working folder only");
        folder = brimstack::pathFromUtf8(args[++i]);
        continue;
      }
      if (word == "--user-folder") {
        if (folder || userFolderAsked) return usageError("one working folder only");
        userFolderAsked = true;
        continue;
      }
      if (word != "--scale") {
        return usageError((word.starts_with('-') ? "unknown option " : "unexpected argument ") +
                          std::string(word));
      }
      if (i + 1 >= count) return usageError("--scale needs 1 to 4 or auto");
      const std::optional<int> asked = parseScale(args[++i]);
      if (!asked) {
        return usageError("--scale needs 1 to 4 or auto, not \"" + args[i] + "\"");
      }
      scale = *asked;
    }
    const std::string started = args.empty() ? std::string() : args[0];
    if (userFolderAsked) {
      std::string whyNot;
      folder = userFolder(whyNot);
      if (!folder) {
        std::fprintf(stderr, "brimstack-editor: %s\n", whyNot.c_str());
        return kExitUsage;
      }
    }
    if (folder) {
      if (auto failed = enterWorkingFolder(*folder, userFolderAsked, started.c_str())) {
        std::fprintf(stderr, "brimstack-editor: %s\n", failed->c_str());
        return kExitUsage;
      }
    }
    brimstack::SdlPlatform platform(windowTitle(started), scale);
    return brimstack::runEditor(platform);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "brimstack-editor: %s\n", error.what());
    return 1;
  }
}
