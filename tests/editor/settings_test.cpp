// The settings file: its lines read with each checked, a damaged or unreadable file told and left
// out, and what is saved read back, in a settings folder of the test's own.
#include "editor/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "support/environment.h"
#include "support/temporary_folder.h"

namespace brimstack {
namespace {

// The text parser is driven directly from a table and then with text that settingsText wrote;
// after that, saving and loading run through a real file below a temporary folder. Both halves
// hold to one rule: bad content yields a problem text and no scale, while a missing scale or a
// missing file is no problem at all.
TEST(SettingsTest, EachLineIsCheckedAndAScaleTaken) {
  const struct {
    const char* text;
    std::optional<int> scale;  // nothing: no scale given
    const char* problem;       // empty when the text is sound
  } cases[] = {
      {"", std::nullopt, ""},
      {"scale = 3\n", 3, ""},
      {"# ours\n[editor]\r\n  scale=auto  \r\n", kAutoScale, ""},
      {"; a comment\ncolour = blue\nscale = 1", 1, ""},
      {"[editor]\nscale = 5\n", std::nullopt, "line 2: scale is 1 to 4 or auto, not \"5\""},
      {"scale = \n", std::nullopt, "line 1: scale is 1 to 4 or auto, not \"\""},
      {"scale 2\n", std::nullopt, "line 1: not key = value"},
      {"scale = 2\n\x01\x02\n", std::nullopt, "line 2: not text"},
  };
  for (const auto& c : cases) {
    std::string problem;
    const std::optional<EditorSettings> settings = parseSettings(c.text, problem);
    EXPECT_EQ(problem, c.problem) << c.text;
    EXPECT_EQ(settings.has_value(), *c.problem == '\0') << c.text;
    // Sound text without a scale, such as the empty one, still gives settings, whose scale is then
    // nullopt.
    if (settings) {
      EXPECT_EQ(settings->scale, c.scale) << c.text;
    }
  }
  for (const std::optional<int> scale :
       {std::optional<int>(), std::optional<int>(2), std::optional<int>(kAutoScale)}) {
    std::string problem;
    const std::optional<EditorSettings> back = parseSettings(settingsText({scale}), problem);
    ASSERT_TRUE(back) << problem;
    EXPECT_EQ(back->scale, scale);
  }
}

TEST(SettingsTest, SavedSettingsComeBackAndADamagedFileIsToldAndLeftOut) {
  const std::filesystem::path folder = makeTemporaryFolder("brim-settings");
  // Nothing here creates this folder, so the first save has to make it and brimstack-editor inside
  // it.
  const std::filesystem::path config = folder / "not yet";
  // This must come before the first load, which would otherwise look in the user's own settings
  // folder.
  setEnvironment(configFolderVariable(), config.string());
  const std::filesystem::path file = config / "brimstack-editor" / "settings.ini";

  SettingsLoad load = loadSettings();  // no file yet: no settings, nothing to tell
  EXPECT_FALSE(load.settings.scale);
  EXPECT_EQ(load.problem, "");

  std::string path;
  ASSERT_TRUE(saveSettings({3}, path));
  EXPECT_EQ(std::filesystem::path(path), file);
  load = loadSettings();
  EXPECT_EQ(load.settings.scale, 3);
  EXPECT_EQ(load.problem, "");

  // The unnamed stream closes at the end of this statement, so the text is on disk before the
  // load.
  std::ofstream(file) << "scale = 9\n";
  load = loadSettings();
  EXPECT_FALSE(load.settings.scale);
  EXPECT_EQ(load.problem, "line 1: scale is 1 to 4 or auto, not \"9\"");
  EXPECT_EQ(std::filesystem::path(load.path), file);

  // The file has to go first, since a directory cannot be created where a file of that name
  // stands.
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  load = loadSettings();
  EXPECT_FALSE(load.settings.scale);
  EXPECT_NE(load.problem.find("cannot read it: "), std::string::npos) << load.problem;
  EXPECT_FALSE(saveSettings({2}, path)) << "a folder in the file's place is not replaced";

  std::error_code ignored;
  // With an error code passed, a failed clean-up does not throw and so cannot fail the test.
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace
}  // namespace brimstack
