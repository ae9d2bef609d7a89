// The editor's settings that last from run to run: settings.ini in the user's folder for
// settings (brimstack-editor/ in $XDG_CONFIG_HOME or ~/.config; in %APPDATA% on Windows), read
// and written through the file layer. A file that cannot be read or is damaged is told and left
// out, never a reason not to start.
#ifndef BRIMSTACK_EDITOR_SETTINGS_H
#define BRIMSTACK_EDITOR_SETTINGS_H

#include <optional>
#include <string>
#include <string_view>

#include "files/file_io.h"

namespace brimstack {

// "auto" for the window's scale: the largest that fits the display.
constexpr int kAutoScale = 0;

struct EditorSettings {
  std::optional<int> scale;  // 1 to 4, or kAutoScale
};

// The settings in a file's text, or nothing with the reason ("line 3: scale is 1 to 4 or auto,
// not 9"). Blank lines, comments (# or ;) and [sections] are passed over, as are keys this
// version does not know, so that a newer editor's file still gives its scale.
std::optional<EditorSettings> parseSettings(std::string_view text, std::string& problem);
// The file's text for these settings.
std::string settingsText(const EditorSettings& settings);

struct SettingsLoad {
  EditorSettings settings;
  std::string path;     // the file, as told
  std::string problem;  // why the file was left out; empty when it was read or there is none
};
// The user's settings; no file gives none and no problem.
SettingsLoad loadSettings();

// Writes the settings, making the folder when it is missing; path is the file written.
WriteOutcome saveSettings(const EditorSettings& settings, std::string& path);

}  // namespace brimstack

#endif
