// Start-up in its fixed order: later steps rely on what earlier ones drew, captured or loaded,
// and on the palette the bitmaps leave installed.
#include "editor/startup.h"

#include <cassert>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "drawing/map_view.h"
#include "drawing/mini_map.h"
#include "drawing/panels.h"
#include "drawing/resource_bitmap.h"
#include "drawing/screen_layout.h"
#include "editor/level_prompts.h"
#include "editor/main_loop.h"
#include "editor/platform_prompts.h"
#include "editor/status_panel.h"
#include "editor/unsaved_work.h"
#include "editor/window_title.h"
#include "files/file_io.h"
#include "level/level_commands.h"
#include "level/level_file.h"
#include "platform/line_input.h"
#include "platform/paths.h"

namespace brimstack {

namespace {

constexpr int kBannerWidth = 35;

// The banner lines are built by appending: g++ 12 at -O3 takes "literal" + std::string for an
// overlapping copy and warns (-Wrestrict), which would break the optimised build.
std::string creditLine(std::string_view text) {
  const size_t inner = kBannerWidth - 2;
  const size_t left = (inner - text.size()) / 2;
  std::string line = "I";
  line.append(left, ' ').append(text).append(inner - left - text.size(), ' ').append("I");
  return line;
}

// A blank, then the two slopes of the banner's rule.
std::string slopeLine(char first, char second) {
  std::string line = " ";
  line.append(16, first).append(17, second);
  return line;
}

// Draws the blank button with a caption at the workspace and captures the 49 x 17 result.
void buildPagingButton(Screen& screen, const EditorState& state, int captionColumn,
                       std::string_view caption, ImageBlock& into) {
  screen.putBlock(0, 4, state.blankButtonHImage.bytes(), DrawMode::Opaque);
  screen.locate(2, captionColumn);
  screen.printText(caption, Ending::Newline);
  [[maybe_unused]] const bool captured =
      screen.getBlock(0, 4, layout::buttonWidth - 1, 4 + layout::buttonHeight - 1, into.bytes());
  assert(captured && "a paging button's block holds a whole button");
}

}  // namespace

std::vector<std::string> bannerLines() {
  std::string border = "+";
  border.append(kBannerWidth - 2, '-').append("+");
  const char* const credits[3][3] = {
      {"Brimstack Level Editor", "for the Brimstack platform game",
       "tiles, monsters, items, doors"},
      {"Left button paints a cell", "Right inspects, middle links",
       "1 2 3 4 copy and paste a block"},
      {"F5 save  F8 new  F9 load", "Arrows scroll, keypad +- pages", "F10 or the house icon quits"},
  };
  std::vector<std::string> lines{border};
  for (const auto& group : credits) {
    for (const char* credit : group) lines.push_back(creditLine(credit));
    lines.push_back(border);
  }
  lines.emplace_back("Brimstack v1.0.0");
  lines.push_back(slopeLine('\\', '/'));
  lines.emplace_back("       -=Brimstack Editor=-       ");
  lines.emplace_back("  Have Fun editing yours levels!  ");
  lines.push_back(slopeLine('/', '\\'));
  return lines;
}

namespace {

// The working folder's own name (its last part) and its whole path, "." when it cannot be told.
struct FolderNames {
  std::string name;
  std::string path;
};
FolderNames workingFolderNames() {
  std::error_code failed;
  const std::filesystem::path here = std::filesystem::current_path(failed);
  if (failed) return {".", "."};
  std::string name = utf8Path(here.filename());
  if (name.empty()) name = utf8Path(here);  // the root of a file system
  return {std::move(name), utf8Path(here)};
}

// "no BKResources in levels (brimstack-level init .)" on the additions' row. The folder's name is
// shown whole, so that the designer knows it at a glance: when it does not fit beside the
// command, "no BKResources in NAME" takes the row above (only a name wider than the row itself
// is cut).
std::string missingResourcesNotice(const std::string& folder) {
  const std::string head = "no BKResources in ";
  const std::string tail = "(brimstack-level init .)";
  if (head.size() + folder.size() + 1 + tail.size() <= kNoticeColumns) {
    return head + folder + " " + tail;
  }
  std::string above = head + folder;
  if (above.size() > kNoticeColumns) {
    above = folder.size() <= kNoticeColumns ? folder : folder.substr(0, kNoticeColumns - 3) + "...";
  }
  return above + "\n" + tail;
}

// Answers the start-up prompt with the level named on the command line, through the line editing
// the typed keys go through, so that the window shows just what typing the name would have
// shown; a prompt asked again after that is the platform's own.
class OpeningPrompts : public PlatformPrompts {
 public:
  OpeningPrompts(Platform& platform, std::string name)
      : PlatformPrompts(platform), platform_(platform), name_(std::move(name)) {}

  std::string inputLine(std::string_view prompt) override {
    if (name_.empty()) return PlatformPrompts::inputLine(prompt);
    const std::vector<int> keys = typedCodesForText(std::exchange(name_, {}));
    size_t next = 0;
    return firstTextItem(editLine(platform_.screen(), prompt,
                                  [&] { return next < keys.size() ? keys[next++] : -1; }));
  }

 private:
  Platform& platform_;
  std::string name_;
};

// The first half of startEditor, on a state as EditorState{} makes it: everything up to the first
// prompt's answer, which needs neither the level's grid nor the atlas. The program's own start
// gives it a state just made (making a second to assign over it would write its buffers' pages
// twice before the window opens) and makes the grid and the atlas only once the prompt is
// answered, so that none of their pages are written before the prompt shows. False, after saying
// why on the console, when the window cannot be opened; the answer is none when a request to end
// cut the prompt short.
bool startUpToTheLevelName(Platform& platform, EditorState& state, const std::string& openingLevel,
                           std::optional<std::string>& levelName) {
  for (const std::string& line : bannerLines()) platform.consolePrint(line);

  state.unsaved.run = startRecoveryRun();
  // Held from here on: a save goes to this folder whatever becomes of its path meanwhile.
  FolderOpening working = openFolder(".");
  if (!working.folder.isOpen()) {
    platform.reportProblem("cannot open the working folder: " + working.reason);
  }
  state.workingFolder = std::move(working.folder);
  std::string whyNot;
  if (!platform.openScreen(kScreenWidth, kScreenHeight, 8, whyNot)) {
    platform.reportProblem("cannot open the window: " + whyNot);
    return false;
  }
  Screen& screen = platform.screen();

  // Each bitmap installs its colour table; the last one to reach an entry decides its colour.
  const std::pair<const char*, ImageBlock*> bitmaps[] = {
      {"BKResources\\RVLTILES.bmp", &state.tileSheet},
      {"BKResources\\BTN_BlankV.bmp", &state.blankButtonVImage},
      {"BKResources\\BTN_BlankH.bmp", &state.blankButtonHImage},
      {"BKResources\\House_Exit.bmp", &state.exitIconImage},
  };
  if (entryKindIn(state.workingFolder, "BKResources") == EntryKind::None) {
    const FolderNames folder = workingFolderNames();
    platform.reportProblem("no BKResources in " + folder.path +
                           ": brimstack-level init . there lays out the resources");
    state.resourcesNotice = missingResourcesNotice(folder.name);
  }
  // A bitmap that cannot be used leaves its block empty and the window as it would be drawn
  // without it; only the console says which one and why.
  for (const auto& [path, block] : bitmaps) {
    const ResourceBitmapLoad load = loadResourceBitmap(path, block->bytes(), screen.palette());
    if (load.result == BitmapResult::Loaded) {
      screen.notePaletteChanged();
    } else {
      platform.reportProblem("cannot use " + nativePath(path) + ": " + load.reason);
    }
  }

  buildPagingButton(screen, state, 3, "Up", state.upButtonImage);
  buildPagingButton(screen, state, 2, "Down", state.downButtonImage);
  screen.clearScreen();

  // The window says what the console does when the resources are missing: a designer who started
  // the editor from a menu sees no console.
  drawAdditionsNotice(screen, state.resourcesNotice, {});
  if (!openingLevel.empty()) {
    platform.consolePrint("opening " + levelFileName(openingLevel) + ", named on the command line");
  }
  OpeningPrompts prompts(platform, openingLevel);
  levelName = askLevelName(prompts);
  return true;
}

// The second half: the level named at the first prompt loaded (as chooseLevel loads it), then the
// atlas and the panels.
void startWithTheLevel(Editor& editor, const std::optional<std::string>& levelName,
                       const std::string& openingLevel) {
  Platform& platform = editor.platform;
  EditorState& state = editor.state;
  Screen& screen = platform.screen();
  if (levelName) {
    state.levelName = *levelName;
    loadLevel(editor.grid, state.levelName);
  }
  if (!platform.running()) return;
  // Asked to end at the first prompt: there is no work yet to keep, nor a reason to cut tiles.
  if (const std::optional<int> signal = platform.terminationRequested()) {
    platform.endProgram(terminationStatus(*signal));
    return;
  }

  buildTileAtlas(screen, editor.atlas, state.tileSheet.bytes(),
                 [&platform] { platform.present(); });
  drawTileSelector(screen, editor.atlas, state.selectorFirst);
  state.miniMapColours = miniMapColours(editor.atlas, screen.palette());
  redrawMapView(editor);
  drawMonsterSelector(screen, editor.atlas);
  startLevelBaseline(editor);
  levelChosen(editor);
  updateWindowTitle(editor);
  // Row 62 tells how the level came, unless it has something more pressing to say.
  if (!openingLevel.empty() && state.additionsNotice.empty()) {
    showAdditionsNotice(editor, "opened " + levelFileName(openingLevel) + " from the command line");
  }
}

// The main loop of an editor started, then its exit status.
int runStarted(Editor& editor) {
  runMainLoop(editor);
  return editor.platform.exitStatus().value_or(0);
}

}  // namespace

bool startEditor(Editor& editor, const std::string& openingLevel) {
  editor.state = EditorState{};
  std::optional<std::string> levelName;
  if (!startUpToTheLevelName(editor.platform, editor.state, openingLevel, levelName)) return false;
  startWithTheLevel(editor, levelName, openingLevel);
  return true;
}

int runEditor(Platform& platform, EditorState& state, LevelGrid& grid, TileAtlas& atlas,
              const std::string& openingLevel) {
  Editor editor{platform, state, grid, atlas};
  if (!startEditor(editor, openingLevel)) return 1;
  return runStarted(editor);
}

int runEditor(Platform& platform, const std::string& openingLevel) {
  auto state = std::make_unique<EditorState>();
  std::optional<std::string> levelName;
  if (!startUpToTheLevelName(platform, *state, openingLevel, levelName)) return 1;
  auto grid = std::make_unique<LevelGrid>();
  auto atlas = std::make_unique<TileAtlas>();
  Editor editor{platform, *state, *grid, *atlas};
  startWithTheLevel(editor, levelName, openingLevel);
  return runStarted(editor);
}

}  // namespace brimstack
