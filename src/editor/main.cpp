// brimstack-editor: the level editor in a real window, started in the working folder that holds
// BKResources and the level files; its options choose the window's scale.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor.h"
#include "level/file_io.h"
#include "platform/sdl/sdl_platform.h"

namespace {

constexpr int kExitUsage = 2;
static_assert(brimstack::kMaxWindowScale == 4, "the usage text names the largest scale");

constexpr const char* kUsage =
    "usage: brimstack-editor [--scale N|auto] [--help]\n"
    "Edits the level files of the working folder, which holds BKResources.\n"
    "  --scale N     shows every pixel as an N x N block, N from 1 to 4 (default 1: 800 x 600)\n"
    "  --scale auto  the largest such N whose window fits the display\n"
    "  --help        prints this and ends\n";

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
    for (size_t i = 1; i < count; ++i) {
      const std::string_view word = args[i];
      if (word == "--help" || word == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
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
    brimstack::SdlPlatform platform(windowTitle(args.empty() ? std::string() : args[0]), scale);
    return brimstack::runEditor(platform);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "brimstack-editor: %s\n", error.what());
    return 1;
  }
}
