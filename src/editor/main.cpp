// brimstack-editor: the level editor in a real window, started in the working folder that holds
// BKResources and the level files; its options choose that folder and the window's scale.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/editor.h"
#include "editor/keys_list.h"
#include "editor/settings.h"
#include "editor/window_title.h"
#include "files/file_io.h"
#include "level/level_commands.h"
#include "platform/line_input.h"
#include "platform/sdl/sdl_platform.h"
#include "store/working_folder.h"

namespace {

constexpr int kExitUsage = 2;
static_assert(brimstack::kMaxWindowScale == 4, "the usage text names the largest scale");

constexpr const char* kUsage =
    "Usage: brimstack-editor [--folder DIR | --user-folder] [--scale N|auto] [--save-settings]\n"
    "                        [PATH/LEVEL0<name>.RVL]\n"
    "       brimstack-editor --version | --help\n"
    "Edits the level files of the working folder, which holds BKResources (by default the\n"
    "current folder). Given a level file, works in its folder and opens it as if its name had\n"
    "been typed at the first prompt.\n"
    "  --folder DIR  works in DIR instead\n"
    "  --user-folder works in your own Brimstack folder (~/Brimstack; on Windows in your\n"
    "                profile folder), laid out on first use as brimstack-level init does;\n"
    "                a level file named too takes its own folder instead\n"
    "  --scale N     shows every pixel as an N x N block, N from 1 to 4 (default 1: 800 x 600)\n"
    "  --scale auto  the largest such N whose window fits the display\n"
    "  --save-settings  keeps the scale given (or the one kept) for later runs, in\n"
    "                settings.ini of brimstack-editor in $XDG_CONFIG_HOME (~/.config; on\n"
    "                Windows in %APPDATA%), which gives the scale when --scale is not given\n"
    "  -V, --version prints the version and ends\n"
    "  -h, --help    prints this and ends\n"
    "Options take their value after a space or an equals sign (--scale 2 or --scale=2), and a\n"
    "lone -- ends the options.\n";
constexpr const char* kReportBugs = "Report bugs to <brimstack-editor@example.org>.\n";

// The usage, the keys and buttons of the window (the list F1 shows), and where bugs go.
void printHelp() {
  std::fputs(kUsage, stdout);
  std::fputs("\nKeys and buttons in the window (F1 shows them there too):\n", stdout);
  for (const std::string& line : brimstack::keyHelpLines()) std::printf("  %s\n", line.c_str());
  std::fputs("\n", stdout);
  std::fputs(kReportBugs, stdout);
}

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

// The level a file name names, when the start-up prompt would take that name as typed:
// LEVEL0<name>.RVL, the name one the prompt keeps whole (no comma, quote or outer blank) and the
// level commands accept.
std::optional<std::string> levelNameOf(const std::string& fileName) {
  constexpr std::string_view kHead = "LEVEL0";
  constexpr std::string_view kTail = ".RVL";
  if (fileName.size() <= kHead.size() + kTail.size() || !fileName.starts_with(kHead) ||
      !fileName.ends_with(kTail)) {
    return std::nullopt;
  }
  std::string name = fileName.substr(kHead.size(), fileName.size() - kHead.size() - kTail.size());
  if (!brimstack::isAcceptableLevelName(name) || brimstack::firstTextItem(name) != name) {
    return std::nullopt;
  }
  return name;
}

// The menu entry's name (packaging/org.example.BrimstackEditor.desktop), which the window's class
// repeats so that docks and task bars show the entry's icon and name for the window.
constexpr const char* kDesktopEntryName = "org.example.BrimstackEditor";

// One line, and where the whole usage is, as command-line programs do.
int usageError(const std::string& message) {
  std::fprintf(stderr, "brimstack-editor: %s (see brimstack-editor --help)\n", message.c_str());
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  // The editor is a window program: on Windows its console lines need somewhere to go.
  brimstack::routeConsoleOutput("editor.log");
  // A save past the file-size limit fails and is told as any failed save is, and editing goes on.
  brimstack::ignoreFileSizeSignal();
  // Nothing the editor does is expected to throw; should something (memory running out) do so,
  // the user gets a line that says so rather than an abort.
  try {
    // As UTF-8 on every system (on Windows read from its UTF-16 command line).
    const std::vector<std::string> args = brimstack::commandLineArguments(argc, argv);
    const size_t count = args.size();
    std::optional<int> scale;  // as --scale asked for it
    bool saveSettingsAsked = false;
    std::optional<std::filesystem::path> folder;
    bool userFolderAsked = false;
    std::optional<std::filesystem::path> levelPath;  // a level to open, with its folder
    bool optionsEnded = false;
    for (size_t i = 1; i < count; ++i) {
      std::string word = args[i];
      if (word == "--" && !optionsEnded) {
        optionsEnded = true;
        continue;
      }
      if (optionsEnded || !word.starts_with('-') || word == "-") {
        if (levelPath) return usageError("one level only (also got " + word + ")");
        levelPath = brimstack::pathFromUtf8(word);
        continue;
      }
      // --name=value is the same as --name value.
      std::optional<std::string> attached;
      if (const size_t equals = word.find('=');
          word.starts_with("--") && equals != std::string::npos) {
        attached = word.substr(equals + 1);
        word.resize(equals);
      }
      const auto value = [&]() -> std::optional<std::string> {
        if (attached) return std::exchange(attached, std::nullopt);
        if (i + 1 >= count) return std::nullopt;
        return args[++i];
      };
      if (word == "--help" || word == "-h") {
        printHelp();
        return 0;
      }
      if (word == "--version" || word == "-V") {
        std::printf("brimstack-editor %s\n", BRIMSTACK_VERSION);
        return 0;
      }
      if (word == "--folder") {
        const std::optional<std::string> named = value();
        if (!named || named->empty()) return usageError("--folder needs a folder");
        if (folder || userFolderAsked) return usageError("one working folder only");
        folder = brimstack::pathFromUtf8(*named);
      } else if (word == "--user-folder") {
        if (folder || userFolderAsked) return usageError("one working folder only");
        userFolderAsked = true;
      } else if (word == "--scale") {
        const std::optional<std::string> text = value();
        if (!text) return usageError("--scale needs 1 to 4 or auto");
        const std::optional<int> asked = parseScale(*text);
        if (!asked) return usageError("--scale needs 1 to 4 or auto, not \"" + *text + "\"");
        scale = *asked;
      } else if (word == "--save-settings") {
        saveSettingsAsked = true;
      } else {
        return usageError("unknown option " + word);
      }
      if (attached) return usageError(word + " takes no value");
    }
    const std::string started = args.empty() ? std::string() : args[0];
    std::string openingLevel;
    if (levelPath) {
      // The level's own folder is the working folder; --user-folder (the menu entry's) is the
      // folder only when no level is named.
      if (folder) return usageError("a level names its own folder; give no --folder with it");
      const std::string fileName = brimstack::utf8Path(levelPath->filename());
      const std::optional<std::string> name = levelNameOf(fileName);
      if (!name) {
        std::fprintf(stderr,
                     "brimstack-editor: cannot open %s: a level file is named LEVEL0<name>.RVL, "
                     "<name> as the level prompt takes it\n",
                     brimstack::utf8Path(*levelPath).c_str());
        return kExitUsage;
      }
      openingLevel = *name;
      folder = levelPath->has_parent_path() ? levelPath->parent_path() : ".";
      userFolderAsked = false;
    }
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
    // The settings give what the command line leaves out; a file that cannot be used is told
    // and left out.
    const brimstack::SettingsLoad settings = brimstack::loadSettings();
    if (!settings.problem.empty()) {
      std::fprintf(stderr, "brimstack-editor: settings %s left out: %s\n", settings.path.c_str(),
                   settings.problem.c_str());
    }
    if (saveSettingsAsked) {
      brimstack::EditorSettings saved = settings.settings;
      if (scale) saved.scale = *scale;
      std::string path;
      if (const brimstack::WriteOutcome written = brimstack::saveSettings(saved, path)) {
        std::printf("brimstack-editor: settings saved in %s\n", path.c_str());
      } else {
        std::fprintf(stderr, "brimstack-editor: cannot save the settings%s%s: %s\n",
                     path.empty() ? "" : " in ", path.c_str(), written.reason.c_str());
      }
    }
    static_assert(brimstack::kAutoScale == brimstack::kFitDisplayScale);
    const int windowScale = scale.value_or(settings.settings.scale.value_or(1));
    brimstack::SdlPlatform platform(brimstack::kProgramTitle, kDesktopEntryName, windowScale);
    return brimstack::runEditor(platform, openingLevel);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "brimstack-editor: %s\n", error.what());
    return 1;
  }
}
