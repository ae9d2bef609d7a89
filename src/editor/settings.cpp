// settings.ini: a few "key = value" lines, read with every line checked and written whole through
// a temporary file, as the recoveries are.
#include "editor/settings.h"

#include <cstddef>
#include <vector>

namespace brimstack {

namespace {

constexpr const char* kFolderName = "brimstack-editor";
constexpr const char* kFileName = "settings.ini";
// Far beyond a few lines of settings; a larger file is no settings file of ours.
constexpr size_t kMaxBytes = 64 * 1024;

// Returns a view into the argument, not a copy, so the argument's text must outlive it. Dropping
// the carriage return lets a file with CRLF line ends parse like one with plain line feeds. Text
// of blanks alone gives an empty view.
std::string_view trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// Takes exactly "auto" or one digit: "3" gives 3, while "03", "5", "Auto" and an empty value give
// nullopt.
std::optional<int> scaleOf(std::string_view value) {
  if (value == "auto") return kAutoScale;
  if (value.size() == 1 && value[0] >= '1' && value[0] <= '4') return value[0] - '0';
  return std::nullopt;
}

std::string folderPath(const ConfigFolder& config) {
  return utf8Path(pathFromUtf8(config.path) / kFolderName);
}

}  // namespace

// The first bad line ends the parse with nullopt and its number in problem, so settings from
// earlier lines are dropped too. With several good scale lines the last one wins; with none, scale
// stays unset.
std::optional<EditorSettings> parseSettings(std::string_view text, std::string& problem) {
  EditorSettings settings;
  int number = 0;
  while (!text.empty()) {
    ++number;
    const size_t end = text.find('\n');
    const std::string_view line = trimmed(text.substr(0, end));
    // The last line may lack a line feed. Without the npos case, end + 1 would wrap to 0 and the
    // same text would be read forever.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    const std::string where = "line " + std::to_string(number) + ": ";
    for (const char c : line) {
      const auto code = static_cast<unsigned char>(c);
      // This runs before comments are skipped, so a control character in a comment also refuses
      // the file. The unsigned code keeps UTF-8 bytes from 0x80 up from counting as negative, and
      // so as control characters.
      if ((code < 0x20 && c != '\t') || code == 0x7F) {
        problem = where + "not text";
        return std::nullopt;
      }
    }
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    // Section names are not kept, so a scale line counts under any heading or none.
    if (line.front() == '[' && line.back() == ']') continue;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      problem = where + "not key = value";
      return std::nullopt;
    }
    const std::string_view key = trimmed(line.substr(0, equals));
    const std::string_view value = trimmed(line.substr(equals + 1));
    // An unknown key is passed over with its value unchecked.
    if (key != "scale") continue;
    settings.scale = scaleOf(value);
    if (!settings.scale) {
      problem = where + "scale is 1 to 4 or auto, not \"" + std::string(value) + "\"";
      return std::nullopt;
    }
  }
  return settings;
}

std::string settingsText(const EditorSettings& settings) {
  std::string text =
      "# The Brimstack Editor's settings; brimstack-editor --save-settings writes them.\n"
      "[editor]\n";
  // An unset scale writes no line, so parseSettings reads the text back as unset, not as auto.
  if (settings.scale) {
    text += "# The window's scale: 1 to 4, or auto (the largest that fits the display).\n";
    text +=
        "scale = " +
        (*settings.scale == kAutoScale ? std::string("auto") : std::to_string(*settings.scale)) +
        "\n";
  }
  return text;
}

SettingsLoad loadSettings() {
  SettingsLoad load;
  const ConfigFolder config = userConfigFolder();
  if (config.path.empty()) return load;  // nowhere to look, so no settings
  load.path = utf8Path(pathFromUtf8(folderPath(config)) / kFileName);
  // The extra byte tells a file of exactly 65536 bytes, which is accepted, from a longer one.
  const FileStart start = readFileStart(load.path, kMaxBytes + 1);
  if (start.outcome == ReadOutcome::Missing) return load;
  if (start.outcome == ReadOutcome::Unreadable) {
    load.problem = "cannot read it: " + start.reason;
    return load;
  }
  if (start.bytes.size() > kMaxBytes) {
    load.problem = "it is larger than " + std::to_string(kMaxBytes) + " bytes";
    return load;
  }
  const std::string text(start.bytes.begin(), start.bytes.end());
  std::string problem;
  if (const std::optional<EditorSettings> settings = parseSettings(text, problem)) {
    load.settings = *settings;
  } else {
    load.problem = problem;
  }
  return load;
}

// Sets path before opening the folder, so a later failure can still name the file; without a
// configuration folder path is left untouched.
WriteOutcome saveSettings(const EditorSettings& settings, std::string& path) {
  const ConfigFolder config = userConfigFolder();
  if (config.path.empty()) return {false, config.whyNone};
  const std::string folder = folderPath(config);
  path = utf8Path(pathFromUtf8(folder) / kFileName);
  // The folder is the editor's own: made private when missing, never followed through a link.
  const FolderOpening opened = openPrivateFolder(folder, 1);
  if (!opened.folder.isOpen()) return {false, opened.reason};
  const std::string text = settingsText(settings);
  const std::vector<uint8_t> bytes(text.begin(), text.end());
  return replaceFileIn(opened.folder, kFileName, bytes, WriteScope::StateFolder);
}

}  // namespace brimstack
