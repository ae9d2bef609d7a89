// Whole sessions in the real window under Xvfb, each held to a headless run of the same inputs:
// the same pictures at every step, and the same level files byte for byte.
//
// The editor samples held input about every 30 ms however slowly it runs, so no input here is held
// for a fixed time: each is held until the window shows what the headless run showed while it was
// held, then let go, and the next step waits for the settled picture (the status panel printed).
// A command running in every poll leaves the divider whole where the status panel's rows 54 and 56
// cross it, so even a command that changes nothing else (a copy) shows that it has been seen.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "editor/keys_list.h"
#include "editor/startup.h"
#include "editor/status_panel.h"
#include "level/door_code.h"
#include "level/level_commands.h"
#include "level/level_doors.h"
#include "level/level_file.h"
#include "level/level_grid.h"
#include "level/level_rooms.h"
#include "platform/font8x8.h"
#include "platform/icon_file.h"
#include "platform/key_codes.h"
#include "store/recovery.h"
#include "support/assets.h"
#include "support/editor_session.h"
#include "support/kept_work.h"
#include "support/screen_text.h"
#include "window/window_session.h"

namespace brimstack {
namespace {

using namespace std::chrono_literals;
using ::testing::AssertionFailure;
using ::testing::AssertionResult;
using ::testing::AssertionSuccess;

// Generous, for a loaded machine running a sanitizer build; a passing step waits far less.
constexpr std::chrono::milliseconds kStepLimit = 20s;
constexpr std::chrono::milliseconds kHeldLimit = 60s;  // held arrows scroll 236 cells
constexpr int kLeftX = 1;                              // X button numbers
constexpr int kMiddleX = 2;
constexpr int kRightX = 3;

constexpr Region kMapViewRegion{10, 10, 361, 361};
constexpr Region kTileSelectorRegion{410, 10, 665, 265};

// Pointer positions: the middle of a map cell while the view starts at column and row 1, of a
// selector's tile, and of the paging buttons.
constexpr int cellX(int h) { return 26 + 16 * (h - 1) + 8; }
constexpr int cellY(int v) { return 26 + 16 * (v - 1) + 8; }
constexpr int tileSelectorX(int column) { return 428 + 17 * column + 8; }
constexpr int tileSelectorY(int row) { return 28 + 17 * row + 8; }
constexpr int monsterSelectorY(int row) { return 288 + 17 * row + 8; }
constexpr int kButtonX = 704;
constexpr int kUpButtonY = 108;
constexpr int kDownButtonY = 258;

// The editor's options, and the scale they give its window.
struct Launch {
  std::vector<std::string> options;
  int scale = 1;
};

class WindowTest : public EditorSessionTest {
 protected:
  // What the headless run showed while an input was held, and once it had been let go.
  struct Step {
    size_t held;
    size_t settled;
  };
  // A drag with the left button held across map cells: the picture at each cell, and at the end.
  using Cells = std::vector<std::pair<int, int>>;
  struct Drag {
    std::vector<size_t> held;
    size_t settled;
  };

  // The same inputs on the headless backend, with the screen kept at marked points of the script.
  class HeadlessRun {
   public:
    void type(std::string_view text) { session_.platform.typeAtPrompt(text); }
    void typeKey(int code) { session_.platform.typeKeyAtPrompt(code); }
    void add(const ScriptedPoll& poll, int count = 1) {
      session_.platform.addPolls(poll, count);
      polls_ += count;
    }
    // The answers to the start-up prompt (and to any prompt after it), then one idle poll, marked:
    // the level's first screen.
    size_t open(std::string_view typed) {
      type(typed);
      add(holding({}));
      return mark();
    }
    // Marks the screen as it stands after the polls added so far.
    size_t mark() {
      marks_.push_back(polls_);
      return marks_.size() - 1;
    }
    // Idle polls and a mark: what the inputs have left, with the status panel printed.
    size_t settle() {
      add(holding({}), 2);
      return mark();
    }
    // The input held over two polls (its typed keys, if any, pressed once) and marked.
    size_t held(const ScriptedPoll& poll) {
      add(poll);
      ScriptedPoll again = poll;
      again.typedKeys.clear();
      add(again);
      return mark();
    }
    Step hold(const ScriptedPoll& poll) {
      const size_t whileHeld = held(poll);
      return {whileHeld, settle()};
    }
    // The key held for one poll with the pointer over no panel, and what it leaves.
    size_t tap(int scanCode) {
      add(holding({scanCode}));
      return settle();
    }
    // The shortcut sent in one poll, with the pointer where the poll has it, and what it leaves.
    size_t shortcut(Shortcut shortcut, ScriptedPoll poll = holding({})) {
      poll.shortcuts = {shortcut};
      add(poll);
      return settle();
    }
    Drag drag(const Cells& cells) {
      Drag marks;
      for (const auto& [h, v] : cells)
        marks.held.push_back(held(at(cellX(h), cellY(v), kLeftButton)));
      marks.settled = settle();
      return marks;
    }
    // The level named as on the editor's command line, instead of typed at the first prompt.
    void openFromCommandLine(std::string level) { opening_ = std::move(level); }
    void run() {
      pictures_.resize(marks_.size());
      session_.platform.onPoll([this](int polls) {
        for (size_t i = 0; i < marks_.size(); ++i) {
          if (marks_[i] == polls) pictures_[i] = session_.platform.screen();
        }
      });
      runEditor(session_.platform, *session_.state, *session_.grid, *session_.atlas, opening_);
      for (const auto& picture : pictures_) ASSERT_TRUE(picture.has_value());
    }
    const Screen& picture(size_t mark) const { return *pictures_.at(mark); }
    Session& session() { return session_; }

   private:
    std::string opening_;
    Session session_;
    int polls_ = 0;
    std::vector<int> marks_;
    std::vector<std::optional<Screen>> pictures_;
  };

  void TearDown() override {
    if (HasFailure() && window_ != nullptr && !window_->errorOutput().empty()) {
      std::cerr << "the editor's error output:\n" << window_->errorOutput();
    }
    window_.reset();
    server_.reset();
    EditorSessionTest::TearDown();
  }

  std::filesystem::path windowFolder() const { return folder_ / "window"; }

  // One of our sample levels from the assets, copied into the test's folder; its bytes.
  std::vector<uint8_t> copySampleLevel(const std::string& file) {
    std::filesystem::copy_file(assetsFolder() / "levels" / file, folder_ / file);
    return readFile(file);
  }

  // LEVEL01, 30 x 30 cells of tile 5 (the level most scenarios start from), as the only level in
  // the test's folder and the window's.
  void writePlainLevel01InBothFolders() {
    writeLevel("1", 30, 30, 5);
    copyLevelsToWindowFolder();
  }
  // The window's own working folder, with the resources and a copy of every level written so far;
  // the headless runs go on in the test's folder, so that both sets of files can be compared.
  void copyLevelsToWindowFolder() {
    std::filesystem::create_directory(windowFolder());
    std::filesystem::create_directory_symlink(sharedResources() / "BKResources",
                                              windowFolder() / "BKResources");
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      if (entry.is_regular_file()) {
        std::filesystem::copy_file(entry.path(), windowFolder() / entry.path().filename());
      }
    }
  }

  // Starts the editor on a display of its own; it shows the level prompt. A scaled window gets a
  // display with room for it but not for the next scale up, so that --scale auto has one answer.
  EditorWindow& startWindow(const Launch& launch = {}) {
    scale_ = launch.scale;
    server_ = launch.scale == 1 ? std::make_unique<XvfbServer>()
                                : std::make_unique<XvfbServer>(kScreenWidth * launch.scale + 100,
                                                               kScreenHeight * launch.scale + 100);
    window_ =
        std::make_unique<EditorWindow>(*server_, BRIMSTACK_EDITOR, windowFolder(), launch.options);
    return *window_;
  }
  // Starts the editor and waits for its start-up prompt, then focuses the window with the pointer
  // over no panel, ready for typing.
  AssertionResult startAtPrompt(const Launch& launch = {}) {
    startWindow(launch);
    if (AssertionResult prompt = shows(levelPromptWith("")); !prompt) {
      return prompt << " (the start-up prompt)";
    }
    window_->focus();
    pointAt(380, 560);
    return AssertionSuccess();
  }
  // Starts the editor, answers the start-up prompt and waits for the first screen.
  AssertionResult openLevel(const std::string& name, const Screen& firstScreen,
                            const Launch& launch = {}) {
    if (AssertionResult prompt = startAtPrompt(launch); !prompt) return prompt;
    window_->typeLine(name);
    return shows(firstScreen);
  }
  // The pointer on this screen pixel: at a scale above 1, on the last window pixel of its block,
  // which a rounding (rather than truncating) mapping would read as the next pixel.
  void pointAt(int x, int y) {
    window_->movePointer(x * scale_ + scale_ - 1, y * scale_ + scale_ - 1);
  }

  AssertionResult shows(const Screen& expected, Region region = kWholeWindow,
                        std::chrono::milliseconds limit = kStepLimit) {
    const std::string difference = window_->waitForPicture(expected, limit, region, scale_);
    if (difference.empty()) return AssertionSuccess();
    return AssertionFailure() << difference;
  }

  // Holds the input until the region shows the picture, lets go and waits for the settled one.
  AssertionResult holdUntil(const std::function<void()>& press,
                            const std::function<void()>& release, const Screen& whileHeld,
                            const Screen& settled, Region region = kWholeWindow,
                            std::chrono::milliseconds limit = kStepLimit) {
    press();
    const std::string reached = window_->waitForPicture(whileHeld, limit, region, scale_);
    release();
    if (!reached.empty()) return AssertionFailure() << "while held: " << reached;
    return shows(settled);
  }
  // holdUntil with a key, or with a mouse button (X numbering) wherever the pointer is.
  AssertionResult holdKey(const std::string& keysym, const Screen& whileHeld, const Screen& settled,
                          Region region = kWholeWindow,
                          std::chrono::milliseconds limit = kStepLimit) {
    return holdUntil([&] { window_->keyDown(keysym); }, [&] { window_->keyUp(keysym); }, whileHeld,
                     settled, region, limit);
  }
  AssertionResult holdButton(int button, const Screen& whileHeld, const Screen& settled,
                             Region region = kWholeWindow,
                             std::chrono::milliseconds limit = kStepLimit) {
    return holdUntil([&] { window_->buttonDown(button); }, [&] { window_->buttonUp(button); },
                     whileHeld, settled, region, limit);
  }
  // Holds a paging or scrolling input until the region shows its limit, which further polls do
  // not change, so the settled picture is the limit's too.
  AssertionResult holdToLimit(const std::function<void()>& press,
                              const std::function<void()>& release, const Screen& limit,
                              Region region) {
    return holdUntil(press, release, limit, limit, region, kHeldLimit);
  }
  AssertionResult holdKeyToLimit(const std::string& keysym, const Screen& limit, Region region) {
    return holdKey(keysym, limit, limit, region, kHeldLimit);
  }
  AssertionResult holdButtonToLimit(int button, const Screen& limit, Region region) {
    return holdButton(button, limit, limit, region, kHeldLimit);
  }
  // Holds the key until the window shows the picture (a prompt, which holds the editor), lets go.
  AssertionResult holdKeyUntilShown(const std::string& keysym, const Screen& picture) {
    return holdKey(keysym, picture, picture);
  }
  // The key opens a prompt; each line is typed at it (and any prompt after it), and the window
  // then shows the picture.
  AssertionResult answerPrompt(const std::string& keysym, const Screen& atPrompt,
                               const std::vector<std::string>& lines, const Screen& after) {
    if (AssertionResult prompt = holdKeyUntilShown(keysym, atPrompt); !prompt) {
      return prompt << " (the prompt " << keysym << " opens)";
    }
    for (const std::string& line : lines) window_->typeLine(line);
    return shows(after);
  }
  AssertionResult holdKeyAt(int x, int y, const std::string& keysym, const Step& step,
                            const HeadlessRun& run) {
    pointAt(x, y);
    return holdKey(keysym, run.picture(step.held), run.picture(step.settled));
  }
  AssertionResult clickAt(int x, int y, int button, const Step& step, const HeadlessRun& run) {
    pointAt(x, y);
    return holdButton(button, run.picture(step.held), run.picture(step.settled));
  }
  // A press of these keys (a shortcut, as xdotool key takes them) with the pointer at (x, y),
  // and then the picture it leaves.
  AssertionResult pressAt(int x, int y, const std::string& keysyms, const Screen& after) {
    pointAt(x, y);
    window_->pressKeys(keysyms);
    return shows(after);
  }
  // Drags across the cells, waiting at each until it shows as painted.
  AssertionResult drag(const Cells& cells, const Drag& marks, const HeadlessRun& run) {
    pointAt(cellX(cells[0].first), cellY(cells[0].second));
    window_->buttonDown(kLeftX);
    for (size_t i = 0; i < cells.size(); ++i) {
      pointAt(cellX(cells[i].first), cellY(cells[i].second));
      if (AssertionResult painted = shows(run.picture(marks.held[i])); !painted) {
        window_->buttonUp(kLeftX);
        return painted << " (cell " << i << " of the drag)";
      }
    }
    window_->buttonUp(kLeftX);
    return shows(run.picture(marks.settled));
  }
  // Holds the key until the condition holds, then lets go.
  AssertionResult holdKeyUntil(const std::string& keysym, const std::function<bool()>& condition,
                               const std::string& what) {
    window_->keyDown(keysym);
    const bool reached = waitUntil(condition, kStepLimit);
    window_->keyUp(keysym);
    if (reached) return AssertionSuccess();
    return AssertionFailure() << keysym << " held: " << what << " did not happen";
  }
  // Waits until the window shows the text at a row and column of the text grid, as the font
  // draws it in colour 15 on 0 of this palette.
  AssertionResult showsText(int row, int column, std::string_view text, const Palette& palette) {
    const bool shown = waitUntil(
        [&] {
          const RgbImage shot = window_->screenshot();
          for (size_t i = 0; i < text.size(); ++i) {
            const auto& glyph = glyphFor(static_cast<unsigned char>(text[i]));
            const int left = 8 * (column - 1 + int(i));
            const int top = 8 * (row - 1);
            for (int y = 0; y < 8; ++y) {
              for (int x = 0; x < 8; ++x) {
                const bool lit = (glyph[size_t(y)] & (0x80 >> x)) != 0;
                if (!(shot.at(left + x, top + y) == palette[lit ? 15 : 0])) return false;
              }
            }
          }
          return true;
        },
        kStepLimit);
    if (shown) return AssertionSuccess();
    return AssertionFailure() << "the window does not show '" << text << "' at row " << row;
  }
  AssertionResult endsWithStatusZero() {
    std::optional<int> status;
    const AssertionResult ended = holdKeyUntil(
        "F10", [&] { return (status = window_->waitForExit(0ms)).has_value(); }, "the end");
    if (!ended) return ended;
    if (status == 0) return AssertionSuccess();
    return AssertionFailure() << "exit status " << *status;
  }
  // A stroke painted on the level headless and then, once its first screen matches, in the window,
  // each cell showing as the headless run drew it; `painted` gets the level as the stroke left it.
  AssertionResult openAndPaint(const std::string& levelName, const Cells& stroke,
                               std::vector<uint8_t>& painted) {
    HeadlessRun run;
    const size_t firstPoll = run.open(levelName + "\r");
    const Drag marks = run.drag(stroke);
    run.run();
    const FileBytes now = levelFileBytes(*run.session().grid);
    painted.assign(now.begin(), now.end());
    if (AssertionResult opened = openLevel(levelName, run.picture(firstPoll)); !opened) {
      return opened;
    }
    return drag(stroke, marks, run);
  }
  // F5 held until the window's copy of the file has the headless run's bytes.
  AssertionResult savesWithF5(const std::string& file) {
    return holdKeyUntil("F5", windowFileMatches(file), "the save");
  }
  // F10 ends the editor with status 0, and it leaves the same level files as the headless run.
  void expectEndWithTheHeadlessLevelFiles() {
    EXPECT_TRUE(endsWithStatusZero());
    expectSameLevelFiles();
  }
  // The signal sent, and the editor ending by returning 128 + it from main, as the shell would
  // report the signal's own kill.
  void expectSignalEndsWith128PlusIt(int signal) {
    window_->sendSignal(signal);
    EXPECT_EQ(window_->waitForExit(kStepLimit), 128 + signal);
    EXPECT_FALSE(window_->endedBySignal());
  }
  // The close box, and the editor still running a moment later.
  void expectCloseBoxIgnored(const std::string& where) {
    window_->closeBox();
    EXPECT_EQ(window_->waitForExit(300ms), std::nullopt) << where;
  }

  // The level prompt as start-up shows it once this much has been typed; F9 and F8 clear the
  // screen and show it in the same place. The run ends there, loading that level, so it runs in
  // a scratch folder of its own.
  Screen levelPromptWith(std::string_view typed) {
    const std::filesystem::path scratch = folder_ / "prompt";
    if (!std::filesystem::exists(scratch)) {
      std::filesystem::create_directory(scratch);
      std::filesystem::create_directory_symlink(sharedResources() / "BKResources",
                                                scratch / "BKResources");
    }
    std::filesystem::current_path(scratch);
    Screen shown = runScript({}, typed)->platform.screen();
    std::filesystem::current_path(folder_);
    return shown;
  }

  // The file in the window's folder as the headless run left it in the test's folder.
  std::function<bool()> windowFileMatches(const std::string& name) {
    return [this, name] {
      const std::filesystem::path file = windowFolder() / name;
      return std::filesystem::exists(file) && readFile(file.string()) == readFile(name);
    };
  }
  // Every level file of the headless run's folder is in the window's folder with the same bytes,
  // and the window's folder holds no other.
  void expectSameLevelFiles() {
    const auto levelFiles = [](const std::filesystem::path& folder) {
      std::set<std::string> names;
      for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.ends_with(".RVL")) names.insert(name);
      }
      return names;
    };
    const std::set<std::string> names = levelFiles(folder_);
    EXPECT_EQ(levelFiles(windowFolder()), names);
    for (const std::string& name : names) {
      EXPECT_EQ(readFile((windowFolder() / name).string()), readFile((folder_ / name).string()))
          << name;
    }
  }

  std::unique_ptr<XvfbServer> server_;
  std::unique_ptr<EditorWindow> window_;
  int scale_ = 1;  // of the window: each screen pixel a scale_ x scale_ block
};

TEST_F(WindowTest, StartUpMatchesTheHeadlessScreenAndF10Ends) {
  writePlainLevel01InBothFolders();
  HeadlessRun run;
  const size_t firstPoll = run.open("1\r");
  run.run();

  ASSERT_TRUE(openLevel("1", run.picture(firstPoll)));
  EXPECT_TRUE(endsWithStatusZero());
  std::string banner;
  for (const std::string& line : bannerLines()) banner += line + "\n";
  EXPECT_EQ(window_->consoleOutput(), banner);
}

// The window tells the desktop what it holds: its title names the level, with "*" from the first
// change; its icon is our icon's 48 x 48 picture; its class is the menu entry's name, so that a
// dock ties the window to the entry (Linux's own; Wine's windows carry the .exe's class).
TEST_F(WindowTest, TheWindowNamesItsLevelAndCarriesOurIconAndClass) {
  writeLevel("1", 30, 30, 5);
  copyLevelsToWindowFolder();
  HeadlessRun run;
  run.type("1\r");
  run.add(holding({}));
  const size_t firstPoll = run.mark();
  const Step paint = run.hold(at(cellX(3), cellY(3), kLeftButton));
  run.run();

  ASSERT_TRUE(openLevel("1", run.picture(firstPoll)));
  const auto property = [&](const std::string& name) {
    return runOnDisplay(server_->display(), "xprop -id " + window_->windowId() + " " + name);
  };
  const auto titleIs = [&](const std::string& title) {
    const std::string wanted = "_NET_WM_NAME(UTF8_STRING) = \"" + title + "\"\n";
    std::string shown;
    const bool reached =
        waitUntil([&] { return (shown = property("_NET_WM_NAME")) == wanted; }, kStepLimit);
    return reached ? AssertionSuccess() : AssertionFailure() << "the title is " << shown;
  };
  EXPECT_TRUE(titleIs("LEVEL01.RVL \u2013 Brimstack Editor"));

  // _NET_WM_ICON: width, height, then each pixel as ARGB, in decimal.
  std::istringstream icon(property("-f _NET_WM_ICON 32c ' = $0+' _NET_WM_ICON"));
  std::string word;
  std::vector<uint32_t> values;
  while (icon >> word) {
    if (!word.empty() && std::isdigit(static_cast<unsigned char>(word[0]))) {
      values.push_back(static_cast<uint32_t>(std::stoul(word)));
    }
  }
  std::ifstream iconFile(BRIMSTACK_ICON_FILE, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(iconFile),
                                   std::istreambuf_iterator<char>()};
  const std::optional<IconPicture> ours = iconPictureFromIco(bytes, 48);
  ASSERT_TRUE(ours);
  ASSERT_GE(values.size(), 2u);
  if (std::getenv("BRIMSTACK_EDITOR_COMMAND") == nullptr) {
    ASSERT_GE(values.size(), 2 + ours->argb.size());
    EXPECT_EQ(values[0], 48u);
    EXPECT_EQ(values[1], 48u);
    EXPECT_TRUE(std::equal(ours->argb.begin(), ours->argb.end(), values.begin() + 2));
    EXPECT_EQ(
        property("WM_CLASS"),
        "WM_CLASS(STRING) = \"org.example.BrimstackEditor\", \"org.example.BrimstackEditor\"\n");
  } else {
    // Wine hands the desktop the window's icon at a size of its own choosing: the door on its
    // transparent surround is what is held there.
    const size_t side = values[0];
    ASSERT_TRUE(side >= 16 && values[1] == side && values.size() >= 2 + side * side) << side;
    EXPECT_EQ(values[2] >> 24, 0u) << "the corner";
    EXPECT_EQ(values[2 + side * (side / 2) + side / 2] >> 24, 255u) << "the middle";
  }

  ASSERT_TRUE(clickAt(cellX(3), cellY(3), kLeftX, paint, run));
  EXPECT_TRUE(titleIs("*LEVEL01.RVL \u2013 Brimstack Editor"));
  EXPECT_TRUE(endsWithStatusZero());
}

// The scale kept in the settings is the window's when --scale is not given.
TEST_F(WindowTest, TheScaleKeptInTheSettingsIsTheWindows) {
  writeLevel("1", 30, 30, 5);
  copyLevelsToWindowFolder();
  const char* config = std::getenv("XDG_CONFIG_HOME");
  ASSERT_NE(config, nullptr);
  const std::filesystem::path folder = std::filesystem::path(config) / "brimstack-editor";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "settings.ini") << "[editor]\nscale = 2\n";
  HeadlessRun run;
  run.type("1\r");
  run.add(holding({}));
  const size_t firstPoll = run.mark();
  run.run();
  EXPECT_TRUE(openLevel("1", run.picture(firstPoll), Launch{{}, 2}));
  EXPECT_TRUE(endsWithStatusZero());
  std::filesystem::remove(folder / "settings.ini");
}

// A level named on the command line, as a file manager or a drop onto the .exe names it, opens in
// the window as the headless run opens it, with no prompt answered.
TEST_F(WindowTest, ALevelNamedOnTheCommandLineOpensInTheWindow) {
  writeLevel("1", 30, 30, 5);
  copyLevelsToWindowFolder();
  HeadlessRun run;
  run.openFromCommandLine("1");
  run.add(holding({}));
  const size_t firstPoll = run.mark();
  run.run();
  startWindow(Launch{{"LEVEL01.RVL"}});
  ASSERT_TRUE(shows(run.picture(firstPoll)));
  EXPECT_TRUE(endsWithStatusZero());
  EXPECT_NE(window_->consoleOutput().find("opening LEVEL01.RVL, named on the command line\n"),
            std::string::npos)
      << window_->consoleOutput();
}

// F1 in the real window: the list of keys over the map view, as the headless run drew it; the
// right arrow closes it without scrolling, and the map view is back pixel for pixel.
TEST_F(WindowTest, F1ShowsTheKeysAndAKeyBringsTheMapViewBack) {
  writeLevel("1", 30, 30, 5);
  copyLevelsToWindowFolder();
  HeadlessRun run;
  run.type("1\r");
  run.add(holding({}));
  const size_t firstPoll = run.mark();
  ScriptedPoll f1 = holding({});
  f1.shortcuts = {Shortcut::ShowKeys};
  run.add(f1);
  const size_t listed = run.settle();
  run.run();

  ASSERT_TRUE(openLevel("1", run.picture(firstPoll)));
  window_->pressKeys("F1");
  ASSERT_TRUE(shows(run.picture(listed))) << "the list";
  window_->pressKeys("Right");
  ASSERT_TRUE(shows(run.picture(firstPoll))) << "the map view back";
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(shows(run.picture(firstPoll), kWholeWindow, 0ms)) << "the arrow scrolled";
  EXPECT_TRUE(endsWithStatusZero());
}

TEST_F(WindowTest, PaintedCellsAreSavedAndF10EndsWithStatusZero) {
  writePlainLevel01InBothFolders();
  const std::vector<uint8_t> original = readFile("LEVEL01.RVL");
  // Tile 30 (column 4, row 2 of the first page) along row 4; the first monster's tile (859,
  // object code 1) along row 8.
  const Cells tileRun{{3, 4}, {4, 4}, {5, 4}, {6, 4}, {7, 4}};
  const Cells monsterRun{{3, 8}, {4, 8}, {5, 8}, {6, 8}};
  HeadlessRun run;
  const size_t firstPoll = run.open("1\r");
  const Step tilePick = run.hold(at(tileSelectorX(4), tileSelectorY(2), kLeftButton));
  const Drag tileDrag = run.drag(tileRun);
  const Step monsterPick = run.hold(at(tileSelectorX(1), monsterSelectorY(0), kLeftButton));
  const Drag monsterDrag = run.drag(monsterRun);
  run.add(holding({scan::F5}), 2);
  run.run();

  ASSERT_TRUE(openLevel("1", run.picture(firstPoll)));
  ASSERT_TRUE(clickAt(tileSelectorX(4), tileSelectorY(2), kLeftX, tilePick, run));
  ASSERT_TRUE(drag(tileRun, tileDrag, run));
  ASSERT_TRUE(clickAt(tileSelectorX(1), monsterSelectorY(0), kLeftX, monsterPick, run));
  ASSERT_TRUE(drag(monsterRun, monsterDrag, run));
  ASSERT_TRUE(savesWithF5("LEVEL01.RVL"));
  expectEndWithTheHeadlessLevelFiles();

  // The file differs from the one loaded in exactly the painted cells.
  LevelGrid before;
  LevelGrid after;
  readLevelBytes(before, original);
  readLevelBytes(after, readFile((windowFolder() / "LEVEL01.RVL").string()));
  std::set<std::pair<int, int>> changed;
  for (int h = 1; h <= 30; ++h) {
    for (int v = 1; v <= 30; ++v) {
      if (after.tilePlane[h][v] != before.tilePlane[h][v]) {
        EXPECT_EQ(after.tilePlane[h][v], 30);
        changed.insert({h, v});
      }
      if (after.objectPlane[h][v] != before.objectPlane[h][v]) {
        EXPECT_EQ(after.objectPlane[h][v], 1);
        changed.insert({h, v});
      }
    }
  }
  std::set<std::pair<int, int>> paintedCells(tileRun.begin(), tileRun.end());
  paintedCells.insert(monsterRun.begin(), monsterRun.end());
  EXPECT_EQ(changed, paintedCells);
}

TEST_F(WindowTest, PagingReachesBothLimitsByKeypadAndByButtons) {
  writePlainLevel01InBothFolders();
  // Keypad plus pages 169 tiles a poll, from 0 to the last page (689) in five; the Down button a
  // row of 13, in 53. Once at a limit, further polls change nothing. The keypad pages with the
  // pointer outside the window too, where the window reads it as -1.
  HeadlessRun run;
  const size_t firstPoll = run.open("1\r");
  ScriptedPoll outside;
  outside.heldKeys = {scan::KeypadPlus};
  run.add(outside, 8);
  const size_t lastByKeypad = run.settle();
  run.add(holding({scan::KeypadMinus}), 8);
  const size_t firstByKeypad = run.settle();
  run.add(at(kButtonX, kDownButtonY, kLeftButton), 60);
  const size_t lastByButton = run.settle();
  run.add(at(kButtonX, kUpButtonY, kLeftButton), 60);
  const size_t firstByButton = run.settle();
  run.run();
  EXPECT_EQ(run.session().state->selectorFirst, 0);
  // Each limit shows a page of its own, so a picture match below is a limit reached.
  EXPECT_GT(countDifferences(screenIndices(run.picture(lastByKeypad)),
                             screenIndices(run.picture(firstByKeypad)), kTileSelectorRegion),
            0);

  ASSERT_TRUE(openLevel("1", run.picture(firstPoll)));
  const auto holdKeyToPage = [&](const std::string& keysym, size_t limit) {
    return holdKeyToLimit(keysym, run.picture(limit), kTileSelectorRegion);
  };
  const auto holdButtonToPage = [&](int y, size_t limit) {
    window_->movePointer(kButtonX, y);
    return holdButtonToLimit(kLeftX, run.picture(limit), kTileSelectorRegion);
  };
  window_->movePointer(850, 650);
  ASSERT_TRUE(holdKeyToPage("KP_Add", lastByKeypad))
      << "keypad plus, the pointer outside the window";
  ASSERT_TRUE(holdKeyToPage("KP_Subtract", firstByKeypad)) << "keypad minus";
  ASSERT_TRUE(holdButtonToPage(kDownButtonY, lastByButton)) << "the Down button";
  ASSERT_TRUE(holdButtonToPage(kUpButtonY, firstByButton)) << "the Up button";
}

// LEVEL03, our 256 x 256 sample maze, scrolled with a held arrow key to one edge and back: the
// view's first column runs 1..237 (and its first row likewise), one cell a poll.
class WindowScrollTest : public WindowTest,
                         public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(WindowScrollTest, HeldArrowKeysScrollLevel03ToBothLimits) {
  const auto [away, back] = GetParam();
  copySampleLevel("LEVEL03.RVL");
  copyLevelsToWindowFolder();
  HeadlessRun run;
  const size_t firstPoll = run.open("3\r");
  run.add(holding({away}), 240);
  const size_t farEdge = run.settle();
  run.add(holding({back}), 240);
  const size_t nearEdge = run.settle();
  run.run();
  ASSERT_EQ(run.session().grid->mapH, 256);
  ASSERT_EQ(run.session().grid->mapV, 256);
  const EditorState& ended = *run.session().state;
  EXPECT_EQ(ended.ezoneX + ended.ezoneY, 2);

  const auto keysym = [](int code) {
    return code == scan::Right  ? "Right"
           : code == scan::Left ? "Left"
           : code == scan::Down ? "Down"
                                : "Up";
  };
  ASSERT_TRUE(openLevel("3", run.picture(firstPoll)));
  for (const auto& [code, limit] : {std::pair{away, farEdge}, std::pair{back, nearEdge}}) {
    const std::string key = keysym(code);
    ASSERT_TRUE(holdKeyToLimit(key, run.picture(limit), kMapViewRegion)) << key;
  }
}

std::string arrowPairName(const ::testing::TestParamInfo<std::pair<int, int>>& pair) {
  return pair.param.first == scan::Right ? "RightAndLeft" : "DownAndUp";
}
INSTANTIATE_TEST_SUITE_P(Arrows, WindowScrollTest,
                         ::testing::Values(std::pair{scan::Right, scan::Left},
                                           std::pair{scan::Down, scan::Up}),
                         arrowPairName);

TEST_F(WindowTest, CopyPasteAndADoorLinkShowInTheStatusPanel) {
  // A level whose tiles run in diagonal stripes, so that a pasted block shows, with a door at
  // (5, 5) that leads to (20, 20).
  {
    LevelGrid level = levelOf(30, 30, [](int h, int v) { return 1 + (h + 2 * v) % 40; });
    level.objectPlane[5][5] = *doorCodeForExit(20, 20);
    ASSERT_TRUE(saveLevel(level, "1"));
  }
  copyLevelsToWindowFolder();
  struct Action {
    int h;
    int v;
    int scanCode;  // a digit key, or 0 for a button
    int button;    // the editor's button bit, or 0 for a key
  };
  // Corners at (2, 2) and (4, 3), copy, paste at (10, 12); inspect the door, link it to (15, 8),
  // inspect it again.
  const Action actions[] = {
      {2, 2, scan::Digit1, 0},   {4, 3, scan::Digit2, 0}, {4, 3, scan::Digit3, 0},
      {10, 12, scan::Digit4, 0}, {5, 5, 0, kRightButton}, {15, 8, 0, kMiddleButton},
      {5, 5, 0, kRightButton},
  };
  HeadlessRun run;
  const size_t firstPoll = run.open("1\r");
  std::vector<Step> steps;
  for (const Action& action : actions) {
    std::set<int> keys;
    if (action.scanCode != 0) keys.insert(action.scanCode);
    steps.push_back(run.hold(at(cellX(action.h), cellY(action.v), action.button, keys)));
  }
  run.add(holding({scan::F5}), 2);
  run.run();
  const DoorSelection& door = run.session().state->doorSelection;
  ASSERT_EQ(door.doorCell, (CellAddress{5, 5}));
  ASSERT_EQ(door.exitCell, (CellAddress{15, 8}));

  ASSERT_TRUE(openLevel("1", run.picture(firstPoll)));
  for (size_t i = 0; i < steps.size(); ++i) {
    const Action& action = actions[i];
    const int x = cellX(action.h);
    const int y = cellY(action.v);
    if (action.scanCode != 0) {
      const std::string digit = std::to_string(action.scanCode - scan::Digit1 + 1);
      ASSERT_TRUE(holdKeyAt(x, y, digit, steps[i], run)) << "digit " << digit;
    } else {
      const int button = action.button == kRightButton ? kRightX : kMiddleX;
      ASSERT_TRUE(clickAt(x, y, button, steps[i], run)) << "button " << button;
    }
  }
  ASSERT_TRUE(savesWithF5("LEVEL01.RVL"));
  expectEndWithTheHeadlessLevelFiles();
}

// The fill tools in the real window: a tile picked, the copy corners marked, Ctrl+B over the
// block, Ctrl+F over the area around a closed room, then F5 (six presses and clicks in all). Each
// step shows as in the headless run, and the saved file is the headless run's byte for byte.
TEST_F(WindowTest, CtrlBAndCtrlFFillAsInTheHeadlessRunAndF5SavesTheSameBytes) {
  const auto room = [](int h, int v) {
    const bool wall = h >= 10 && h <= 16 && v >= 10 && v <= 14;
    return wall && (h == 10 || h == 16 || v == 10 || v == 14) ? 6 : 5;
  };
  ASSERT_TRUE(saveLevel(levelOf(30, 30, room), "1"));
  copyLevelsToWindowFolder();
  HeadlessRun run;
  const size_t firstPoll = run.open("1\r");
  const Step tilePick = run.hold(at(tileSelectorX(4), tileSelectorY(2), kLeftButton));
  const Step corner1 = run.hold(at(cellX(2), cellY(2), 0, {scan::Digit1}));
  const Step corner2 = run.hold(at(cellX(7), cellY(5), 0, {scan::Digit2}));
  const size_t blockFilled = run.shortcut(Shortcut::FillBlock, at(cellX(4), cellY(4)));
  const size_t areaFlooded = run.shortcut(Shortcut::FloodArea, at(cellX(18), cellY(18)));
  run.add(holding({scan::F5}), 2);
  run.run();
  ASSERT_NE(run.session().grid->tilePlane[3][3], 5);
  ASSERT_EQ(run.session().grid->tilePlane[13][12], 5) << "the room's floor is not reached";

  ASSERT_TRUE(openLevel("1", run.picture(firstPoll)));
  ASSERT_TRUE(clickAt(tileSelectorX(4), tileSelectorY(2), kLeftX, tilePick, run));
  ASSERT_TRUE(holdKeyAt(cellX(2), cellY(2), "1", corner1, run));
  ASSERT_TRUE(holdKeyAt(cellX(7), cellY(5), "2", corner2, run));
  ASSERT_TRUE(pressAt(cellX(4), cellY(4), "ctrl+b", run.picture(blockFilled))) << "Ctrl+B";
  ASSERT_TRUE(pressAt(cellX(18), cellY(18), "ctrl+f", run.picture(areaFlooded))) << "Ctrl+F";
  ASSERT_TRUE(savesWithF5("LEVEL01.RVL"));
  expectEndWithTheHeadlessLevelFiles();
}

// A designer's inputs, each one press or click (a drag is one press of the button), played on the
// headless backend and then in the window, step by step, so that the number of actions a task
// takes is the length of its list.
struct DesignerAction {
  enum Kind { Click, Key, Shortcut, Drag, Prompted } kind = Click;
  int x = 0;
  int y = 0;
  std::string keysym;                      // the key (Key) or keys (Shortcut) xdotool presses
  int scanCode = 0;                        // the key's set-1 code (Key)
  brimstack::Shortcut shortcut{};          // what the keys send (Shortcut)
  std::vector<std::pair<int, int>> cells;  // the map cells dragged over (Drag, view at 1, 1)
  bool rightButton = false;                // (Click)
  bool middleButton = false;               // (Click)
  std::vector<std::string> lines;          // typed at the prompts the shortcut asks (Prompted)
};

DesignerAction click(int x, int y) {
  DesignerAction action;
  action.kind = DesignerAction::Click;
  action.x = x;
  action.y = y;
  return action;
}
DesignerAction rightClick(int x, int y) {
  DesignerAction action = click(x, y);
  action.rightButton = true;
  return action;
}
DesignerAction middleClick(int x, int y) {
  DesignerAction action = click(x, y);
  action.middleButton = true;
  return action;
}
DesignerAction keyAt(int x, int y, std::string keysym, int scanCode) {
  DesignerAction action = click(x, y);
  action.kind = DesignerAction::Key;
  action.keysym = std::move(keysym);
  action.scanCode = scanCode;
  return action;
}
DesignerAction shortcutAt(int x, int y, std::string keysym, Shortcut shortcut) {
  DesignerAction action = keyAt(x, y, std::move(keysym), 0);
  action.kind = DesignerAction::Shortcut;
  action.shortcut = shortcut;
  return action;
}
// A shortcut that asks at the width and height prompts, then each line typed there: one action
// for the shortcut and one for each line.
DesignerAction promptedAt(int x, int y, std::string keysym, Shortcut shortcut,
                          std::vector<std::string> lines) {
  DesignerAction action = shortcutAt(x, y, std::move(keysym), shortcut);
  action.kind = DesignerAction::Prompted;
  action.lines = std::move(lines);
  return action;
}
DesignerAction dragOver(std::vector<std::pair<int, int>> cells) {
  DesignerAction action;
  action.kind = DesignerAction::Drag;
  action.cells = std::move(cells);
  return action;
}

// The screen pixel of map cell (h, v) while the view starts at (ezoneX, ezoneY).
constexpr int cellXFrom(int ezoneX, int h) { return 26 + 16 * (h - ezoneX) + 8; }
constexpr int cellYFrom(int ezoneY, int v) { return 26 + 16 * (v - ezoneY) + 8; }
// The screen pixel of the mini-map's pixel (px, py).
constexpr int miniMapAtX(int px) { return 410 + px; }
constexpr int miniMapAtY(int py) { return 460 + py; }

class WindowDesignerTest : public WindowTest {
 protected:
  // What a play left: the level the headless run saved, and after each action row 62 and the
  // status panel's rows 51 (the view's corner) and 54 (the selected door).
  struct Played {
    std::vector<uint8_t> saved;
    std::vector<std::string> row62;
    std::vector<std::string> row51;
    std::vector<std::string> row54;
  };
  // Plays the actions headless, then in the window on the same level, each step showing as it
  // did headless, and ends with F5.
  Played playAndSave(const std::string& levelName, const std::vector<DesignerAction>& actions) {
    copyLevelsToWindowFolder();
    HeadlessRun run;
    const size_t firstPoll = run.open(levelName + "\r");
    std::vector<Step> steps;
    std::vector<Drag> drags;
    std::vector<size_t> dragsBefore;  // of each action
    for (const DesignerAction& action : actions) {
      dragsBefore.push_back(drags.size());
      switch (action.kind) {
        case DesignerAction::Click:
          steps.push_back(run.hold(at(action.x, action.y,
                                      action.rightButton    ? kRightButton
                                      : action.middleButton ? kMiddleButton
                                                            : kLeftButton)));
          break;
        case DesignerAction::Key:
          steps.push_back(run.hold(at(action.x, action.y, 0, {action.scanCode})));
          break;
        case DesignerAction::Shortcut: {
          const size_t settled = run.shortcut(action.shortcut, at(action.x, action.y));
          steps.push_back({settled, settled});
          break;
        }
        case DesignerAction::Drag:
          drags.push_back(run.drag(action.cells));
          steps.push_back({});
          break;
        case DesignerAction::Prompted: {
          for (const std::string& line : action.lines) run.type(line + "\r");
          ScriptedPoll poll = at(action.x, action.y, 0);
          poll.shortcuts = {action.shortcut};
          run.add(poll);
          const size_t settled = run.settle();
          steps.push_back({settled, settled});
          break;
        }
      }
    }
    run.add(holding({scan::F5}), 2);
    run.run();
    const std::string file = levelFileName(levelName);
    Played played;
    for (size_t i = 0; i < actions.size(); ++i) {
      const size_t settled = actions[i].kind == DesignerAction::Drag
                                 ? drags[size_t(dragsBefore[i])].settled
                                 : steps[i].settled;
      const auto rowText = [&](int row) {
        const std::string text = textAt(run.picture(settled), row, 1, 50);
        return text.substr(0, text.find_last_not_of(' ') + 1);
      };
      played.row62.push_back(rowText(62));
      played.row51.push_back(rowText(51));
      played.row54.push_back(rowText(54));
    }

    EXPECT_TRUE(openLevel(levelName, run.picture(firstPoll)));
    for (size_t i = 0; i < actions.size() && !HasFailure(); ++i) {
      const DesignerAction& action = actions[i];
      switch (action.kind) {
        case DesignerAction::Click:
          EXPECT_TRUE(clickAt(action.x, action.y,
                              action.rightButton    ? kRightX
                              : action.middleButton ? kMiddleX
                                                    : kLeftX,
                              steps[i], run))
              << "action " << i;
          break;
        case DesignerAction::Key:
          EXPECT_TRUE(holdKeyAt(action.x, action.y, action.keysym, steps[i], run))
              << "action " << i;
          break;
        case DesignerAction::Shortcut:
          EXPECT_TRUE(pressAt(action.x, action.y, action.keysym, run.picture(steps[i].settled)))
              << "action " << i << " " << action.keysym;
          break;
        case DesignerAction::Drag:
          EXPECT_TRUE(drag(action.cells, drags[dragsBefore[i]], run)) << "action " << i;
          break;
        case DesignerAction::Prompted:
          pointAt(action.x, action.y);
          window_->pressKeys(action.keysym);
          // A prompt holds the editor, so no poll of the headless run has its picture: each
          // line is typed once its prompt shows, the width's at row 41, the height's below.
          for (size_t line = 0; line < action.lines.size(); ++line) {
            EXPECT_TRUE(showsText(41 + int(line), 40,
                                  line == 0 ? "X=" : "Y=", run.picture(firstPoll).palette()))
                << "action " << i << " line " << line;
            window_->typeLine(action.lines[line]);
          }
          EXPECT_TRUE(shows(run.picture(steps[i].settled)))
              << "action " << i << " " << action.keysym;
          break;
      }
    }
    if (HasFailure()) return played;
    EXPECT_TRUE(savesWithF5(file));
    expectEndWithTheHeadlessLevelFiles();
    played.saved = readFile(file);
    return played;
  }
};

// Tile 1 replaced by tile 5 over the top-left 64 x 64 cells of LEVEL03 (573 cells): a corner at
// (1, 1), one click in the mini-map to bring (64, 64) into view, the other corner, the new tile,
// Ctrl+Shift+F over a cell of tile 1, F5: six actions.
TEST_F(WindowDesignerTest, ReplacingATileOverA64By64AreaOfLevel03TakesSixActions) {
  const std::vector<uint8_t> before = copySampleLevel("LEVEL03.RVL");
  const std::vector<DesignerAction> actions = {
      keyAt(cellXFrom(1, 1), cellYFrom(1, 1), "1", scan::Digit1),
      click(miniMapAtX(27), miniMapAtY(27)),  // cell (55, 55): the view from (46, 46)
      keyAt(cellXFrom(46, 64), cellYFrom(46, 64), "2", scan::Digit2),
      click(tileSelectorX(5), tileSelectorY(0)),
      shortcutAt(cellXFrom(46, 51), cellYFrom(46, 46), "ctrl+shift+f", Shortcut::ReplaceInBlock),
  };
  const std::vector<uint8_t> saved = playAndSave("3", actions).saved;
  ASSERT_FALSE(saved.empty());
  EXPECT_LE(actions.size() + 1, 10u) << "with F5";
  LevelGrid expected;
  readLevelBytes(expected, before);
  int replaced = 0;
  for (int h = 1; h <= 64; ++h) {
    for (int v = 1; v <= 64; ++v) {
      if (expected.tilePlane[h][v] != 1) continue;
      expected.tilePlane[h][v] = 5;
      ++replaced;
    }
  }
  EXPECT_EQ(replaced, 573);
  EXPECT_EQ(saved, levelFileBytes(expected));
}

// A new 64 x 64 level (F8's border) built into a room: a block of wall from (3, 3) to (62, 62),
// its inside from (4, 3) to (61, 61) emptied again, which leaves two walls and a floor, then three
// platforms, each one drag; the mini-map takes the view to the far corner and back. Fifteen
// actions with F5.
TEST_F(WindowDesignerTest, BuildingTheFloorTwoWallsAndThreePlatformsOfANew64By64LevelTakes15) {
  {
    LevelGrid level;
    level.mapH = 64;
    level.mapV = 64;
    newLevel(level);
    ASSERT_TRUE(saveLevel(level, "1"));
  }
  const int wall = 6;
  const int platformTile = 7;
  const std::vector<std::pair<int, int>> platform1 = {{6, 8}, {7, 8}, {8, 8}, {9, 8}, {10, 8}};
  const std::vector<std::pair<int, int>> platform2 = {{12, 13}, {13, 13}, {14, 13}, {15, 13}};
  const std::vector<std::pair<int, int>> platform3 = {{5, 18}, {6, 18}, {7, 18}, {8, 18}};
  const std::vector<DesignerAction> actions = {
      click(tileSelectorX(wall), tileSelectorY(0)),
      keyAt(cellXFrom(1, 3), cellYFrom(1, 3), "1", scan::Digit1),
      click(miniMapAtX(127), miniMapAtY(127)),  // the view from (45, 45)
      keyAt(cellXFrom(45, 62), cellYFrom(45, 62), "2", scan::Digit2),
      shortcutAt(cellXFrom(45, 50), cellYFrom(45, 50), "ctrl+b", Shortcut::FillBlock),
      keyAt(cellXFrom(45, 61), cellYFrom(45, 61), "2", scan::Digit2),
      click(miniMapAtX(0), miniMapAtY(0)),  // back to (1, 1)
      keyAt(cellXFrom(1, 4), cellYFrom(1, 3), "1", scan::Digit1),
      click(tileSelectorX(0), tileSelectorY(0)),
      shortcutAt(cellXFrom(1, 10), cellYFrom(1, 10), "ctrl+b", Shortcut::FillBlock),
      click(tileSelectorX(platformTile), tileSelectorY(0)),
      dragOver(platform1),
      dragOver(platform2),
      dragOver(platform3),
  };
  const std::vector<uint8_t> saved = playAndSave("1", actions).saved;
  ASSERT_FALSE(saved.empty());
  EXPECT_LE(actions.size() + 1, 20u) << "with F5";
  LevelGrid expected;
  expected.mapH = 64;
  expected.mapV = 64;
  newLevel(expected);
  for (int i = 3; i <= 62; ++i) {
    expected.tilePlane[3][i] = wall;   // the left wall
    expected.tilePlane[62][i] = wall;  // the right wall
    expected.tilePlane[i][62] = wall;  // the floor
  }
  for (const auto& cells : {platform1, platform2, platform3}) {
    for (const auto& [h, v] : cells) expected.tilePlane[h][v] = platformTile;
  }
  EXPECT_EQ(saved, levelFileBytes(expected));
}

// LEVEL03's doors in the real window: one mini-map click brings the door in the far corner,
// (241, 254), into view, where a right click inspects it; F2 shows the links; sixteen presses
// of Tab visit all sixteen doors in order, each told on row 62 with its problem if it has one;
// F2 again hides the links. Every step shows as the headless run drew it.
TEST_F(WindowDesignerTest, OneClickReachesAFarDoorAndSixteenTabsVisitEveryDoorOfLevel03) {
  LevelGrid level;
  readLevelBytes(level, copySampleLevel("LEVEL03.RVL"));
  const std::vector<LevelDoor> doors = doorsOf(level);
  ASSERT_EQ(doors.size(), 16u);
  std::vector<DesignerAction> actions = {
      click(miniMapAtX(120), miniMapAtY(127)),  // cell (241, 255): the view from (232, 237)
      rightClick(cellXFrom(232, 241), cellYFrom(237, 254)),
      shortcutAt(380, 560, "F2", Shortcut::ToggleLinks),
  };
  for (int press = 0; press < 16; ++press) {
    actions.push_back(shortcutAt(380, 560, "Tab", Shortcut::NextDoor));
  }
  actions.push_back(shortcutAt(380, 560, "F2", Shortcut::ToggleLinks));
  const Played played = playAndSave("3", actions);
  ASSERT_EQ(played.row62.size(), actions.size());
  EXPECT_EQ(played.row51[1], "EZoneX- 232   EZoneY- 237");
  EXPECT_EQ(played.row54[1], "Curent Select DOOR cardinate H,V 241       254");
  for (size_t i = 0; i < doors.size(); ++i) {
    const LevelDoor& door = doors[i];
    const DoorProblem problem = doorProblemOf(level, door);
    std::string told = std::to_string(i + 1) + "/16 door (" + std::to_string(door.door.h) + ", " +
                       std::to_string(door.door.v) + ")";
    told += problem == DoorProblem::None
                ? " to (" + std::to_string(door.exit.h) + ", " + std::to_string(door.exit.v) + ")"
                : ": " + doorProblemText(problem);
    EXPECT_EQ(played.row62[3 + i], told) << "Tab " << i + 1;
  }
}

// The far door of LEVEL03 linked past the exits a door's code holds: Shift+Tab visits the door at
// (241, 254), a middle click on (239, 242) is refused and row 62 says why; a cell painted beside
// it, F5 saves the level with that cell and the door as it was (a code for that exit would be no
// door at all).
TEST_F(WindowDesignerTest, AFarExitIsRefusedAndTheDoorSavedAsItWas) {
  LevelGrid expected;
  readLevelBytes(expected, copySampleLevel("LEVEL03.RVL"));
  const ObjectCode door = expected.objectPlane[241][254];
  ASSERT_TRUE(isDoorCode(door));
  const std::vector<DesignerAction> actions = {
      shortcutAt(380, 560, "shift+Tab", Shortcut::PreviousDoor),  // the view from (232, 237)
      middleClick(cellXFrom(232, 239), cellYFrom(237, 242)),
      click(tileSelectorX(5), tileSelectorY(0)),
      click(cellXFrom(232, 234), cellYFrom(237, 240)),
  };
  const Played played = playAndSave("3", actions);
  ASSERT_FALSE(played.saved.empty());
  EXPECT_EQ(played.row54[0], "Curent Select DOOR cardinate H,V 241       254");
  EXPECT_EQ(played.row62[1], "exit (239, 242) refused: doors reach (127, 255)");
  expected.tilePlane[234][240] = 5;
  EXPECT_EQ(played.saved, levelFileBytes(expected));
  LevelGrid saved;
  readLevelBytes(saved, readFile((windowFolder() / "LEVEL03.RVL").string()));
  EXPECT_EQ(saved.objectPlane[241][254], door);
  EXPECT_EQ(saved.tilePlane[234][240], 5);
}

// A bordered 64 x 64 level with a room at (3, 5)..(12, 12): a wall round it, two bats, a
// monster and a door whose exit is a cell of the room; the room's first cell at (h, v), and the
// level as wide as asked (the room and border as a new level of that size has them).
LevelGrid roomLevel(int width, CellAddress room, bool withRoom = true) {
  LevelGrid level;
  level.mapH = width;
  level.mapV = 64;
  newLevel(level);
  if (!withRoom) return level;
  const int dh = room.h - 3;
  const int dv = room.v - 5;
  for (int h = 3; h <= 12; ++h) {
    level.tilePlane[h + dh][5 + dv] = 6;
    level.tilePlane[h + dh][12 + dv] = 6;
  }
  level.objectPlane[5 + dh][7 + dv] = 2;
  level.objectPlane[9 + dh][10 + dv] = 2;
  level.objectPlane[11 + dh][6 + dv] = 4;
  level.objectPlane[4 + dh][11 + dv] = *doorCodeForExit(10 + dh, 7 + dv);
  return level;
}

// Moving the 10 x 8 room 20 cells to the right with its objects and its door: the corners, Ctrl+X,
// a mini-map click to bring the new place into view, Ctrl+V there, F5: six actions, and the door
// leads into the moved room.
TEST_F(WindowDesignerTest, MovingARoomWithItsObjectsAndDoorTakesSixActions) {
  ASSERT_TRUE(saveLevel(roomLevel(64, {3, 5}), "1"));
  const std::vector<DesignerAction> actions = {
      keyAt(cellXFrom(1, 3), cellYFrom(1, 5), "1", scan::Digit1),
      keyAt(cellXFrom(1, 12), cellYFrom(1, 12), "2", scan::Digit2),
      shortcutAt(380, 560, "ctrl+x", Shortcut::CutRoom),
      click(miniMapAtX(58), miniMapAtY(18)),  // cell (30, 10): the view from (21, 1)
      shortcutAt(cellXFrom(21, 23), cellYFrom(1, 5), "ctrl+v", Shortcut::PasteRoom),
  };
  const Played played = playAndSave("1", actions);
  ASSERT_FALSE(played.saved.empty());
  EXPECT_LE(actions.size() + 1, 8u) << "with F5";
  EXPECT_EQ(played.row62[2], "cut 10 x 8 cells with 3 objects and 1 door");
  EXPECT_EQ(played.row62[4], "pasted 80 cells");
  LevelGrid expected = roomLevel(64, {23, 5});
  EXPECT_EQ(expected.objectPlane[24][11], *doorCodeForExit(30, 7));
  EXPECT_EQ(played.saved, levelFileBytes(expected));
}

// Growing the 64 x 64 level to 96 x 64 with all its objects and doors: Ctrl+E, the width, the
// height, F5: four actions.
TEST_F(WindowDesignerTest, GrowingA64By64LevelTo96KeepsEveryObjectAndDoorInFourActions) {
  const auto withSecondDoor = [](LevelGrid level) {
    level.objectPlane[40][40] = *doorCodeForExit(50, 20);
    for (int h = 30; h <= 33; ++h) level.objectPlane[h][50] = 7;
    return level;
  };
  ASSERT_TRUE(saveLevel(withSecondDoor(roomLevel(64, {3, 5})), "2"));
  const std::vector<DesignerAction> actions = {
      promptedAt(380, 560, "ctrl+e", Shortcut::ResizeLevel, {"96", "64"}),
  };
  const Played played = playAndSave("2", actions);
  ASSERT_FALSE(played.saved.empty());
  EXPECT_LE(1 + actions[0].lines.size() + 1, 6u) << "with F5";
  EXPECT_EQ(played.row62[0], "now 96 x 64");
  const LevelGrid expected = withSecondDoor(roomLevel(96, {3, 5}));
  LevelGrid saved;
  readLevelBytes(saved, played.saved);
  EXPECT_EQ(findCells(saved, {FindKind::Door, 0}).size(), 2u);
  EXPECT_EQ(played.saved, levelFileBytes(expected));
}

// Every bat of LEVEL03: the bat in the Monster Selector, then F3 fifteen times; the first bat in
// two actions, each further one in one, row 62 telling which of how many and where.
TEST_F(WindowDesignerTest, TheFirstBatOfLevel03TakesTwoActionsAndEachFurtherOneOne) {
  std::filesystem::copy_file(assetsFolder() / "levels" / "LEVEL03.RVL", folder_ / "LEVEL03.RVL");
  LevelGrid level;
  readLevelBytes(level, readFile("LEVEL03.RVL"));
  const std::vector<CellAddress> bats = findCells(level, {FindKind::Object, 2});
  ASSERT_EQ(bats.size(), 15u);
  std::vector<DesignerAction> actions = {click(tileSelectorX(2), monsterSelectorY(0))};
  for (size_t press = 0; press < bats.size(); ++press) {
    actions.push_back(shortcutAt(380, 560, "F3", Shortcut::FindNext));
  }
  const Played played = playAndSave("3", actions);
  ASSERT_EQ(played.row62.size(), actions.size());
  for (size_t i = 0; i < bats.size(); ++i) {
    EXPECT_EQ(played.row62[1 + i], "tile 860: " + std::to_string(i + 1) + "/15 at (" +
                                       std::to_string(bats[i].h) + ", " +
                                       std::to_string(bats[i].v) + ")");
  }
  EXPECT_EQ(played.saved, levelFileBytes(level));
}

TEST_F(WindowTest, F8MakesLevel07ThatF5SavesAndF9LoadsBack) {
  writePlainLevel01InBothFolders();
  HeadlessRun run;
  const size_t firstPoll = run.open("1\r7\r30\r20\r7\r");
  const size_t created = run.tap(scan::F8);
  run.add(holding({scan::F5}), 2);
  const size_t loaded = run.tap(scan::F9);
  run.run();
  EXPECT_EQ(run.session().grid->mapH, 30);
  EXPECT_EQ(run.session().grid->mapV, 20);
  const Screen atPrompt = levelPromptWith("");

  ASSERT_TRUE(openLevel("1", run.picture(firstPoll)));
  ASSERT_TRUE(answerPrompt("F8", atPrompt, {"7", "30", "20"}, run.picture(created)));
  ASSERT_TRUE(savesWithF5("LEVEL07.RVL"));
  const std::vector<uint8_t> bytes = readFile((windowFolder() / "LEVEL07.RVL").string());
  ASSERT_EQ(bytes.size(), 2436u);
  EXPECT_EQ(LevelHeader(bytes.begin(), bytes.begin() + 36), buildHeader(30, 20));
  ASSERT_TRUE(answerPrompt("F9", atPrompt, {"7"}, run.picture(loaded)));
  expectEndWithTheHeadlessLevelFiles();
}

TEST_F(WindowTest, TheCloseBoxEndsNeitherTheEditorNorALevelPrompt) {
  writePlainLevel01InBothFolders();
  // The close box queues a key press that every prompt ignores.
  HeadlessRun run;
  run.typeKey(typed::CloseRequest);
  const size_t firstPoll = run.open("1\r");
  ScriptedPoll closing = holding({});
  closing.typedKeys = {typed::CloseRequest};
  run.add(closing);
  run.add(holding({scan::F9}));
  run.typeKey(typed::CloseRequest);
  run.type("1\r");
  const size_t reloaded = run.settle();
  run.run();
  const Screen atPrompt = levelPromptWith("");

  // Each close request is followed by input that the editor takes only after it, so a request
  // that ended the editor or a prompt would show in the next picture.
  ASSERT_TRUE(startAtPrompt());
  expectCloseBoxIgnored("at the start-up prompt");
  window_->typeLine("1");
  ASSERT_TRUE(shows(run.picture(firstPoll)));
  expectCloseBoxIgnored("while editing");
  ASSERT_TRUE(holdKeyUntilShown("F9", atPrompt));
  expectCloseBoxIgnored("at the F9 prompt");
  window_->typeLine("1");
  ASSERT_TRUE(shows(run.picture(reloaded)));
  // No prompt ended early with an empty name, which would have made LEVEL0.RVL.
  expectEndWithTheHeadlessLevelFiles();
}

TEST_F(WindowTest, DigitsTypedWhileEditingNeverReachTheNextLevelPrompt) {
  writeLevel("1", 30, 30, 5);
  writeLevel("3", 20, 20, 7);
  copyLevelsToWindowFolder();
  // Digits 1 and 2 mark the corners; F9's prompt then opens empty, and 3 opens LEVEL03.
  HeadlessRun run;
  const size_t firstPoll = run.open("1\r");
  const auto press = [&](int h, int v, int key, int typedChar) {
    ScriptedPoll poll = at(cellX(h), cellY(v), 0, {key});
    poll.typedKeys = {typedChar};
    return run.hold(poll);
  };
  const Step digit1 = press(2, 2, scan::Digit1, '1');
  const Step digit2 = press(4, 3, scan::Digit2, '2');
  run.add(holding({scan::F9}));
  run.type("3\r");
  const size_t opened = run.settle();
  run.run();
  EXPECT_EQ(run.session().state->levelName, "3");
  EXPECT_EQ(run.session().grid->mapH, 20);

  ASSERT_TRUE(openLevel("1", run.picture(firstPoll)));
  ASSERT_TRUE(holdKeyAt(cellX(2), cellY(2), "1", digit1, run));
  ASSERT_TRUE(holdKeyAt(cellX(4), cellY(3), "2", digit2, run));
  ASSERT_TRUE(answerPrompt("F9", levelPromptWith(""), {"3"}, run.picture(opened)));
  expectEndWithTheHeadlessLevelFiles();
}

// A save that cannot happen (the level is a link that leads out of the working folder) shows its
// line below the panels and says it once on the console; once the level is a plain file of the
// folder, F5 saves it and the window is again as before any save but for row 62, which tells of
// the save; a further save that works changes no pixel.
TEST_F(WindowTest, FailedSaveShowsItsLineUntilASaveWorksAndAGoodSaveSaysSoOnRow62) {
  namespace fs = std::filesystem;
  writeLevel("1", 30, 30, 5);
  const std::vector<uint8_t> level = readFile("LEVEL01.RVL");
  fs::remove("LEVEL01.RVL");
  fs::create_directory(folder_ / "outside");
  writeFile((folder_ / "outside" / "LEVEL01.RVL").string(), level);
  copyLevelsToWindowFolder();
  fs::create_symlink(folder_ / "outside" / "LEVEL01.RVL", windowFolder() / "LEVEL01.RVL");
  // The headless run goes on in a folder of its own, with the same link out of it.
  const fs::path headless = folder_ / "headless";
  fs::create_directory(headless);
  fs::create_directory_symlink(sharedResources() / "BKResources", headless / "BKResources");
  fs::create_symlink(folder_ / "outside" / "LEVEL01.RVL", headless / "LEVEL01.RVL");
  fs::current_path(headless);
  HeadlessRun run;
  const size_t firstPoll = run.open("1\r");
  run.add(holding({scan::F5}), 2);
  const size_t refused = run.mark();
  run.run();
  fs::current_path(folder_);
  const std::string line = "cannot save LEVEL01.RVL: a link out of the folder";
  ASSERT_EQ(run.session().platform.problems(), std::vector<std::string>{line});
  ASSERT_GT(
      countDifferences(screenIndices(run.picture(refused)), screenIndices(run.picture(firstPoll))),
      0);

  ASSERT_TRUE(openLevel("1", run.picture(firstPoll)));
  ASSERT_TRUE(holdKey("F5", run.picture(refused), run.picture(refused)));
  fs::remove(windowFolder() / "LEVEL01.RVL");
  writeFile((windowFolder() / "LEVEL01.RVL").string(), {});
  ASSERT_TRUE(holdKeyUntil(
      "F5", [&] { return readFile((windowFolder() / "LEVEL01.RVL").string()) == level; },
      "the save"));
  Screen saved = run.picture(firstPoll);
  drawNoticeLine(saved, kAdditionsNoticeRow, "saved LEVEL01.RVL (3,636 bytes)");
  ASSERT_TRUE(shows(saved));
  // A save renames a new file into place, so a new inode shows that it has happened.
  const auto inode = [&] {
    struct stat info {};
    ::stat((windowFolder() / "LEVEL01.RVL").c_str(), &info);
    return info.st_ino;
  };
  const ino_t savedInode = inode();
  ASSERT_TRUE(holdKeyUntil(
      "F5", [&] { return inode() != savedInode; }, "the second save"));
  EXPECT_TRUE(shows(saved));
  EXPECT_TRUE(endsWithStatusZero());
  EXPECT_EQ(window_->errorOutput(), line + "\n");
  EXPECT_EQ(readFile((folder_ / "outside" / "LEVEL01.RVL").string()), level);
}

// Ctrl+Z undoes a stroke, and Ctrl+Y or Ctrl+Shift+Z redoes it, once a press; none of them types a
// letter, so F9's prompt then opens with nothing typed and takes a name as usual.
TEST_F(WindowTest, CtrlShortcutsUndoAndRedoAndTypeNothing) {
  writeLevel("1", 30, 30, 5);
  writeLevel("2", 20, 20, 7);
  copyLevelsToWindowFolder();
  // Undo and redo alternate, so each press changes the picture and must be seen to be taken.
  const std::pair<std::string, Shortcut> presses[] = {{"ctrl+z", Shortcut::Undo},
                                                      {"ctrl+y", Shortcut::Redo},
                                                      {"ctrl+z", Shortcut::Undo},
                                                      {"ctrl+shift+z", Shortcut::Redo}};
  HeadlessRun run;
  const size_t firstPoll = run.open("1\r2\r");
  const Step tilePick = run.hold(at(tileSelectorX(4), tileSelectorY(2), kLeftButton));
  const Step paint = run.hold(at(cellX(3), cellY(4), kLeftButton));
  std::vector<size_t> afterPress;
  for (const auto& [keys, shortcut] : presses) afterPress.push_back(run.shortcut(shortcut));
  const size_t loaded = run.tap(scan::F9);
  run.run();
  ASSERT_GT(countDifferences(screenIndices(run.picture(afterPress[0])),
                             screenIndices(run.picture(afterPress[1])), kMapViewRegion),
            0);
  ASSERT_EQ(run.session().grid->mapH, 20);
  const Screen atPrompt = levelPromptWith("");

  ASSERT_TRUE(openLevel("1", run.picture(firstPoll)));
  ASSERT_TRUE(clickAt(tileSelectorX(4), tileSelectorY(2), kLeftX, tilePick, run));
  ASSERT_TRUE(clickAt(cellX(3), cellY(4), kLeftX, paint, run));
  pointAt(380, 560);
  for (size_t i = 0; i < afterPress.size(); ++i) {
    window_->pressKeys(presses[i].first);
    ASSERT_TRUE(shows(run.picture(afterPress[i]))) << presses[i].first << ", press " << i;
  }
  ASSERT_TRUE(answerPrompt("F9", atPrompt, {"2"}, run.picture(loaded)));
}

// F3 and Shift+F3 step through the matches and Ctrl+C copies, each once a press and typing
// nothing; at F9's prompt Ctrl+C, Ctrl+V, Ctrl+E and F3 do nothing at all, so the prompt takes
// the name alone and no resize prompt follows the load.
TEST_F(WindowTest, RoomShortcutsTypeNothingAndDoNothingAtAPrompt) {
  {
    LevelGrid level;
    level.mapH = 30;
    level.mapV = 30;
    newLevel(level);
    for (const auto& [h, v] : {std::pair{4, 6}, {12, 3}, {7, 9}}) level.tilePlane[h][v] = 9;
    ASSERT_TRUE(saveLevel(level, "1"));
  }
  writeLevel("2", 20, 20, 7);
  copyLevelsToWindowFolder();
  const std::pair<std::string, Shortcut> presses[] = {{"F3", Shortcut::FindNext},
                                                      {"F3", Shortcut::FindNext},
                                                      {"shift+F3", Shortcut::FindPrevious},
                                                      {"ctrl+c", Shortcut::CopyRoom}};
  HeadlessRun run;
  run.type("1\r2\r");
  run.add(holding({}));
  const size_t firstPoll = run.mark();
  const Step tilePick = run.hold(at(tileSelectorX(9), tileSelectorY(0), kLeftButton));
  std::vector<size_t> afterPress;
  for (const auto& [keys, shortcut] : presses) {
    ScriptedPoll poll = holding({});
    poll.shortcuts = {shortcut};
    run.add(poll);
    afterPress.push_back(run.settle());
  }
  run.add(holding({scan::F9}));
  const size_t loaded = run.settle();
  run.run();
  EXPECT_EQ(textAt(run.picture(afterPress[1]), 62, 1, 22), "tile 9: 2/3 at (4, 6) ");
  EXPECT_EQ(textAt(run.picture(afterPress[3]), 62, 1, 30), "no block: keys 1 and 2 mark it");
  const Screen atPrompt = levelPromptWith("");

  ASSERT_TRUE(openLevel("1", run.picture(firstPoll)));
  ASSERT_TRUE(clickAt(tileSelectorX(9), tileSelectorY(0), kLeftX, tilePick, run));
  pointAt(380, 560);
  for (size_t i = 0; i < afterPress.size(); ++i) {
    window_->pressKeys(presses[i].first);
    ASSERT_TRUE(shows(run.picture(afterPress[i]))) << presses[i].first << ", press " << i;
  }
  ASSERT_TRUE(holdKeyUntilShown("F9", atPrompt));
  window_->pressKeys("ctrl+c ctrl+v ctrl+e F3 shift+F3 ctrl+x");
  window_->typeLine("2");
  ASSERT_TRUE(shows(run.picture(loaded)));
}

// Escape at F9's prompt backs out: the same level at the same view position, its panels drawn
// again exactly as the headless run draws them, and editing goes on.
TEST_F(WindowTest, EscapeAtF9KeepsTheLevelAndItsView) {
  // Every column its own tile, so that each view position looks different.
  ASSERT_TRUE(saveLevel(levelOf(30, 30, [](int h, int) { return h; }), "1"));
  copyLevelsToWindowFolder();
  HeadlessRun run;
  const size_t firstPoll = run.open("1\r");
  run.add(holding({scan::Right}), 15);  // to the right-hand limit, column 11
  const size_t atLimit = run.settle();
  run.add(holding({scan::F9}));
  run.typeKey(typed::Escape);
  const size_t backedOut = run.settle();
  run.run();
  EXPECT_EQ(run.session().state->ezoneX, 11);
  const Screen atPrompt = levelPromptWith("");

  ASSERT_TRUE(openLevel("1", run.picture(firstPoll)));
  window_->movePointer(380, 560);
  ASSERT_TRUE(holdKeyToLimit("Right", run.picture(atLimit), kMapViewRegion));
  ASSERT_TRUE(shows(run.picture(atLimit)));
  ASSERT_TRUE(holdKeyUntilShown("F9", atPrompt));
  window_->pressKeys("Escape");
  ASSERT_TRUE(shows(run.picture(backedOut)));
  expectEndWithTheHeadlessLevelFiles();
}

// A crash after painting loses nothing: once the level has been quiet for two seconds its state is
// kept outside the working folder, and after a kill -9 `brimstack-level recover` puts exactly the
// painted level in place of the file.
TEST_F(WindowTest, AfterAKillRecoverGivesBackThePaintedLevel) {
  writePlainLevel01InBothFolders();
  std::vector<uint8_t> paintedLevel;
  ASSERT_TRUE(openAndPaint("1", {{3, 4}, {4, 4}, {5, 4}}, paintedLevel));
  const std::filesystem::path kept = stateFolder_ / "brimstack-editor" / "recovery";
  const auto recoveryKept = [&] {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(kept, ignored)) {
      const std::string name = entry.path().filename().string();
      // A recovery file ends with the level file's bytes, after the names of its level and run.
      const std::vector<uint8_t> bytes = readFile(entry.path().string());
      if (name.ends_with(".kept") && bytes.size() > paintedLevel.size() &&
          std::equal(paintedLevel.begin(), paintedLevel.end(),
                     bytes.end() - static_cast<std::ptrdiff_t>(paintedLevel.size()))) {
        return true;
      }
    }
    return false;
  };
  ASSERT_TRUE(waitUntil(recoveryKept, kStepLimit)) << "no recovery of the painted level";
  window_->killNow();
  EXPECT_NE(readFile((windowFolder() / "LEVEL01.RVL").string()), paintedLevel);

  const std::string command = "cd '" + windowFolder().string() + "' && '" + BRIMSTACK_LEVEL_TOOL +
                              "' recover LEVEL01.RVL > recover.txt 2>&1";
  const int status = std::system(command.c_str());
  const std::vector<uint8_t> told = readFile((windowFolder() / "recover.txt").string());
  ASSERT_EQ(status, 0) << std::string(told.begin(), told.end());
  EXPECT_EQ(readFile((windowFolder() / "LEVEL01.RVL").string()), paintedLevel);
}

// The bytes of the newest recovery of this level file that the editor keeps for that working
// folder; empty when none is kept.
std::vector<uint8_t> newestRecovery(const std::filesystem::path& workingFolder,
                                    const std::string& levelFile) {
  return newestKeptBytes(levelFile, workingFolder);
}

// SIGTERM, SIGHUP (a closed terminal) and SIGINT (Ctrl+C in it) end the editor as F10 does: the
// painted level is kept as its recovery, the file is left as it was, and main returns 128 + the
// signal, as the shell would report the signal's own kill. At the F9 prompt the request ends the
// prompt's wait too. Each case edits a level of its own, which no recovery of an earlier case
// names.
TEST_F(WindowTest, ASignalToEndKeepsThePaintedLevelAndEndsWith128PlusIt) {
  const struct {
    const char* label;
    const char* level;
    int signal;
    bool atF9Prompt;
  } cases[] = {
      {"SIGTERM while editing", "1", SIGTERM, false},
      {"SIGHUP at the F9 prompt", "2", SIGHUP, true},
      {"SIGINT while editing", "3", SIGINT, false},
  };
  for (const auto& c : cases) writeLevel(c.level, 30, 30, 5);
  copyLevelsToWindowFolder();
  const Screen atPrompt = levelPromptWith("");
  const Cells stroke{{3, 4}, {4, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string file = levelFileName(c.level);
    std::vector<uint8_t> paintedLevel;
    ASSERT_TRUE(openAndPaint(c.level, stroke, paintedLevel));
    if (c.atF9Prompt) {
      ASSERT_TRUE(holdKeyUntilShown("F9", atPrompt));
    }
    expectSignalEndsWith128PlusIt(c.signal);
    EXPECT_EQ(newestRecovery(windowFolder(), file), paintedLevel);
    EXPECT_EQ(readFile((windowFolder() / file).string()), readFile(file));
  }
}

// SIGTERM at the start-up prompt, with a name half typed, ends the editor with 143 before any
// level is chosen: no file is made for the name, and no recovery is kept.
TEST_F(WindowTest, ASignalAtTheStartUpPromptEndsTheEditorAndMakesNoFile) {
  copyLevelsToWindowFolder();
  const Screen typed7 = levelPromptWith("7");
  ASSERT_TRUE(startAtPrompt());
  window_->typeText("7");
  ASSERT_TRUE(shows(typed7));
  expectSignalEndsWith128PlusIt(SIGTERM);  // 143
  for (const auto& entry : std::filesystem::directory_iterator(windowFolder())) {
    EXPECT_FALSE(entry.path().filename().string().ends_with(".RVL")) << entry.path();
  }
  EXPECT_EQ(newestRecovery(windowFolder(), "LEVEL07.RVL"), std::vector<uint8_t>{});
}

// A save cut short by a crash leaves the level whole. The editor, saving our 256 x 256 sample over
// and over with F5 held after a stroke, is killed, every other time (the last time too) once a
// save's temporary file is there, in the middle of that save, and otherwise at moments spread over
// its first saves: the file is then the level as loaded or as painted, whole, with at most the
// temporary file of the save cut short beside it, and a save that works clears that away.
// BRIMSTACK_WINDOW_KILLS sets the number of kills (4 unless set).
TEST_F(WindowTest, KilledSavesLeaveTheOldOrTheNewLevelWhole) {
  const char* killsText = std::getenv("BRIMSTACK_WINDOW_KILLS");
  const int kills = killsText != nullptr && *killsText != '\0' ? std::atoi(killsText) : 4;
  const std::vector<uint8_t> loaded = copySampleLevel("LEVEL03.RVL");
  copyLevelsToWindowFolder();
  const Cells stroke{{3, 4}, {4, 4}, {5, 4}};
  HeadlessRun run;
  const size_t firstPoll = run.open("3\r");
  const Step tilePick = run.hold(at(tileSelectorX(4), tileSelectorY(2), kLeftButton));
  const Drag painted = run.drag(stroke);
  run.run();
  const FileBytes paintedLevel = levelFileBytes(*run.session().grid);
  ASSERT_NE(paintedLevel, loaded);

  const std::filesystem::path level = windowFolder() / "LEVEL03.RVL";
  // What the window's folder holds beside the level, the resources and the console's files.
  const auto strayFiles = [&] {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(windowFolder())) {
      const std::string name = entry.path().filename().string();
      if (name != "LEVEL03.RVL" && name != "BKResources" && name != "console.txt" &&
          name != "errors.txt") {
        names.push_back(name);
      }
    }
    return names;
  };
  // Every editor starts from the level as loaded, with no recovery of an earlier one to tell of.
  const auto startPainted = [&]() -> AssertionResult {
    writeFile(level.string(), loaded);
    std::filesystem::remove_all(stateFolder_ / "brimstack-editor");
    if (AssertionResult opened = openLevel("3", run.picture(firstPoll)); !opened) return opened;
    if (AssertionResult picked = clickAt(tileSelectorX(4), tileSelectorY(2), kLeftX, tilePick, run);
        !picked) {
      return picked;
    }
    return drag(stroke, painted, run);
  };

  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> delayMs(0, 100);
  int sawLoaded = 0;
  int sawPainted = 0;
  int leftTemporary = 0;
  for (int kill = 0; kill < kills; ++kill) {
    // What the kill before left goes, so that a temporary file seen below is this editor's.
    for (const std::string& name : strayFiles()) std::filesystem::remove_all(windowFolder() / name);
    ASSERT_TRUE(startPainted()) << "kill " << kill;
    window_->keyDown("F5");
    if ((kills - 1 - kill) % 2 == 0) {
      const auto end = std::chrono::steady_clock::now() + kStepLimit;
      while (strayFiles().empty() && std::chrono::steady_clock::now() < end) {
      }
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
    }
    window_->killNow();
    window_->keyUp("F5");
    const std::vector<uint8_t> now = readFile(level.string());
    if (now == loaded) {
      ++sawLoaded;
    } else if (now == paintedLevel) {
      ++sawPainted;
    } else {
      FAIL() << "after kill " << kill << " the level file holds " << now.size()
             << " bytes of neither version";
    }
    const std::vector<std::string> stray = strayFiles();
    ASSERT_LE(stray.size(), 1u) << "after kill " << kill << ": " << stray[0] << ", " << stray[1];
    leftTemporary += static_cast<int>(stray.size());
  }
  ASSERT_TRUE(startPainted()) << "after the kills";
  ASSERT_TRUE(holdKeyUntil(
      "F5", [&] { return readFile(level.string()) == paintedLevel; }, "the save"));
  EXPECT_TRUE(endsWithStatusZero());
  EXPECT_EQ(strayFiles(), std::vector<std::string>{});
  std::printf(
      "kills: %d; the level as loaded after %d, as painted after %d; killed while writing "
      "its temporary file: %d\n",
      kills, sawLoaded, sawPainted, leftTemporary);
}

// Escape pressed while editing, with a digit before it, never reaches the next prompt: F9's prompt
// opens empty and waits, once F9 is let go, for the name typed at it.
TEST_F(WindowTest, EscapeWhileEditingLeavesTheNextPromptWaiting) {
  writeLevel("1", 30, 30, 5);
  writeLevel("2", 20, 20, 7);
  copyLevelsToWindowFolder();
  HeadlessRun run;
  const size_t firstPoll = run.open("1\r2\r");
  const size_t loaded = run.tap(scan::F9);
  run.run();
  const Screen emptyPrompt = levelPromptWith("");

  ASSERT_TRUE(openLevel("1", run.picture(firstPoll)));
  window_->pressKeys("2 Escape");
  ASSERT_TRUE(holdKeyUntilShown("F9", emptyPrompt));
  std::this_thread::sleep_for(100ms);
  ASSERT_TRUE(shows(emptyPrompt)) << "the prompt let go of";
  window_->typeLine("2");
  ASSERT_TRUE(shows(run.picture(loaded)));
}

// At --scale 2, and at --scale auto on a display with room for 2 but not for 3, the window is
// 1600 x 1200 with every pixel a 2 x 2 block, and the pointer reads the pixel whose block it is in:
// a click on the last window pixel of the block of a tile's last pixel picks that tile.
class WindowScaleTest : public WindowTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(WindowScaleTest, EveryPixelIsABlockAndThePointerReadsThePixelOfItsBlock) {
  writePlainLevel01InBothFolders();
  // The last pixel of tile (4, 2)'s pick square; the one after it lies between the squares.
  const int x = tileSelectorX(4) + 8;
  const int y = tileSelectorY(2) + 8;
  HeadlessRun run;
  const size_t firstPoll = run.open("1\r");
  const Step tilePick = run.hold(at(x, y, kLeftButton));
  run.run();
  ASSERT_EQ(run.session().state->currentTile, 30);

  ASSERT_TRUE(openLevel("1", run.picture(firstPoll), {{"--scale", GetParam()}, 2}));
  ASSERT_TRUE(clickAt(x, y, kLeftX, tilePick, run));
}

INSTANTIATE_TEST_SUITE_P(Scales, WindowScaleTest, ::testing::Values("2", "auto"),
                         [](const auto& scale) {
                           return scale.param == "auto" ? std::string("Auto") : "By" + scale.param;
                         });

// A shell command that starts the editor with no display to show it on, these variables set (or
// unset with -u) and these arguments, which end with the redirections; a minute's timeout ends an
// editor that waits instead. Its leaks at exit go unchecked, as in the window's runs.
std::string windowlessEditor(const std::string& environment, const std::string& arguments) {
  return "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + environment +
         " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" timeout 60 '" +
         BRIMSTACK_EDITOR + "' " + arguments;
}
// What an editor run wrote to this file.
std::string textOf(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// With no display to show it on, the editor says so and ends, instead of waiting at a level prompt
// in a window that no one can see.
using WindowlessStartTest = EditorSessionTest;
TEST_F(WindowlessStartTest, WithoutADisplayTheEditorSaysSoAndEnds) {
  writeFile("no-input.txt", {});
  const int status =
      std::system(windowlessEditor("", "<no-input.txt >console.txt 2>errors.txt").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);  // timeout's 124 would mean it waited
  const std::string text = textOf("errors.txt");
  EXPECT_NE(text.find("cannot open the window: no display answered"), std::string::npos) << text;
}

// The command line is read before any window opens: --help prints the usage and ends with 0; a
// good --scale (as --scale N or --scale=N) goes on to the window (here none answers: status 1);
// anything else is told on one line of the error stream, which points to --help, and ends with 2.
TEST_F(WindowlessStartTest, OptionsAreReadBeforeTheWindowOpens) {
  struct Case {
    std::string arguments;
    int status;
    std::string told;  // a part of what the console (status 0) or the error stream says
  };
  const std::string seeHelp = "(see brimstack-editor --help)\n";
  const Case cases[] = {
      {"--help", 0, "Usage: brimstack-editor"},
      {"-h", 0, "Report bugs to <"},
      {"-V", 0, "brimstack-editor " BRIMSTACK_VERSION "\n"},
      {"--scale 4", 1, "cannot open the window"},
      {"--scale=2", 1, "cannot open the window"},
      {"--scale auto", 1, "cannot open the window"},
      {"--folder=. --scale=auto", 1, "cannot open the window"},
      {"--scale 0", 2, seeHelp},
      {"--scale 5", 2, "--scale needs 1 to 4 or auto, not \"5\" " + seeHelp},
      {"--scale=", 2, seeHelp},
      {"--scale", 2, seeHelp},
      {"--scale 2x", 2, seeHelp},
      {"--fullscreen", 2, "unknown option --fullscreen " + seeHelp},
      {"--user-folder=yes", 2, "--user-folder takes no value " + seeHelp},
      {"-- --help", 2, "cannot open --help: a level file is named"},
      {"LEVEL01.RVL", 1, "cannot open the window"},
      {"--folder", 2, seeHelp},
      {"--folder=", 2, "--folder needs a folder " + seeHelp},
      {"--folder nowhere", 2, "cannot work in nowhere"},
      {"--folder . --user-folder", 2, "one working folder only " + seeHelp},
      {"--folder . --folder .", 2, seeHelp},
  };
  writeFile("no-input.txt", {});
  for (const Case& c : cases) {
    const std::string command =
        windowlessEditor("", c.arguments + " <no-input.txt >console.txt 2>errors.txt");
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << c.arguments;
    EXPECT_EQ(WEXITSTATUS(status), c.status) << c.arguments;
    const std::string console = textOf("console.txt");
    const std::string errors = textOf("errors.txt");
    // The usage goes where it was asked for: on the console for --help, else with the complaint.
    const std::string& told = c.status == 0 ? console : errors;
    EXPECT_NE(told.find(c.told), std::string::npos) << c.arguments << ": " << told;
    if (c.status == 0) {
      EXPECT_EQ(errors, "") << c.arguments;
    }
    if (c.status == 2) {
      EXPECT_EQ(console, "") << c.arguments;
      EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << c.arguments << ": " << errors;
    }
  }
}

// A level file named on the command line: the editor works in its folder (said on the console
// before the window opens; here none answers, status 1). A file name not of a level's form, a
// folder that cannot be worked in, a second level or --folder beside it: the reason and status 2.
TEST_F(WindowlessStartTest, ALevelFileNamedWorksInItsFolder) {
  std::filesystem::create_directories(folder_ / "levels here");
  writeFile((folder_ / "levels here" / "LEVEL01.RVL").string(), {});
  writeFile("no-input.txt", {});
  const auto text = [](const std::string& name) {
    const std::vector<uint8_t> bytes = readFile(name);
    return std::string(bytes.begin(), bytes.end());
  };
  const struct {
    std::string arguments;
    int status;
    std::string told;  // a part of the console (status 1) or the error stream (status 2)
  } cases[] = {
      {"'levels here/LEVEL01.RVL'", 1, "working folder levels here\n"},
      {"--user-folder -- 'levels here/LEVEL0NEW.RVL'", 1, "working folder levels here\n"},
      {"'levels here/notes.txt'", 2, "cannot open levels here/notes.txt: a level file is named"},
      {"'levels here/LEVEL0.RVL'", 2, "cannot open"},
      {"'levels here/LEVEL0a,b.RVL'", 2, "cannot open"},
      {"'levels here/level01.rvl'", 2, "cannot open"},
      {"nowhere/LEVEL01.RVL", 2, "cannot work in nowhere"},
      {"--folder . LEVEL01.RVL", 2, "give no --folder with it"},
      {"LEVEL01.RVL LEVEL02.RVL", 2, "one level only (also got LEVEL02.RVL)"},
  };
  for (const auto& c : cases) {
    const std::string command =
        std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER HOME='") +
        folder_.string() + "' ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" " +
        "timeout 60 '" + BRIMSTACK_EDITOR + "' " + c.arguments +
        " <no-input.txt >console.txt 2>errors.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << c.arguments;
    EXPECT_EQ(WEXITSTATUS(status), c.status) << c.arguments;
    const std::string told = text(c.status == 1 ? "console.txt" : "errors.txt");
    EXPECT_NE(told.find(c.told), std::string::npos) << c.arguments << ": " << told;
  }
}

// One table of keys: --help lists it as F1 does, and the README's two tables of keys and buttons
// name exactly its inputs.
TEST_F(WindowlessStartTest, TheKeysTableIsTheHelpsAndTheReadmes) {
  writeFile("no-input.txt", {});
  const std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 '") + BRIMSTACK_EDITOR +
                              "' --help <no-input.txt >console.txt 2>errors.txt";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::vector<uint8_t> bytes = readFile("console.txt");
  const std::string help(bytes.begin(), bytes.end());
  std::set<std::string> listed;
  for (const KeyHelp& key : keyHelp()) listed.insert(std::string(key.input));
  for (const std::string& line : keyHelpLines()) {
    EXPECT_NE(help.find("\n  " + line + "\n"), std::string::npos) << line;
  }

  std::ifstream readme(BRIMSTACK_README);
  std::set<std::string> documented;
  bool inUsing = false;
  for (std::string line; std::getline(readme, line);) {
    if (line.starts_with("## ")) inUsing = line == "## Using the editor";
    if (!inUsing || !line.starts_with("| ") || line.starts_with("| input |")) continue;
    documented.insert(line.substr(2, line.find(" |", 2) - 2));
  }
  EXPECT_EQ(documented, listed);
}

// --save-settings keeps the scale for later runs in the settings folder (the test's own); a
// damaged settings file is told on one line and left out, and the editor goes on (here to the
// window, which no display opens: status 1).
TEST_F(WindowlessStartTest, SettingsAreSavedAndADamagedFileIsToldAndLeftOut) {
  writeFile("no-input.txt", {});
  const std::filesystem::path config = folder_ / "config";
  const auto runEditorWith = [&](const std::string& arguments) {
    const std::string command =
        std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_CONFIG_HOME='") +
        config.string() + "' ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" " +
        "timeout 60 '" + BRIMSTACK_EDITOR + "' " + arguments +
        " <no-input.txt >console.txt 2>errors.txt";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  const auto text = [](const std::filesystem::path& name) {
    const std::vector<uint8_t> bytes = readFile(name.string());
    return std::string(bytes.begin(), bytes.end());
  };
  const std::filesystem::path file = config / "brimstack-editor" / "settings.ini";
  EXPECT_EQ(runEditorWith("--scale=3 --save-settings"), 1);
  EXPECT_NE(text("console.txt").find("settings saved in " + file.string() + "\n"),
            std::string::npos)
      << text("console.txt");
  EXPECT_NE(text(file).find("\nscale = 3\n"), std::string::npos) << text(file);
  EXPECT_EQ(runEditorWith("--save-settings"), 1);  // keeps the scale kept
  EXPECT_NE(text(file).find("\nscale = 3\n"), std::string::npos) << text(file);

  writeFile(file.string(), {'s', 'c', 'a', 'l', 'e', ' ', '7', '\n'});
  EXPECT_EQ(runEditorWith(""), 1);
  EXPECT_EQ(text("errors.txt")
                .find("brimstack-editor: settings " + file.string() +
                      " left out: line 1: not key = value\n"),
            0u)
      << text("errors.txt");
}

// --version answers from the build's one version number; --user-folder lays out ~/Brimstack as
// brimstack-level init does on first use, keeps a level of the user's on the next, and works there
// (so the window would open on its levels: here no display answers, status 1).
TEST_F(WindowlessStartTest, VersionAndTheUsersOwnFolder) {
  writeFile("no-input.txt", {});
  const auto runEditorWith = [&](const std::string& arguments) {
    const std::string command =
        windowlessEditor("HOME='" + (folder_ / "home").string() + "'",
                         arguments + " <no-input.txt >console.txt 2>errors.txt");
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(runEditorWith("--version"), 0);
  EXPECT_EQ(textOf("console.txt"), "brimstack-editor " BRIMSTACK_VERSION "\n");

  std::filesystem::create_directory(folder_ / "home");
  const std::filesystem::path own = folder_ / "home" / "Brimstack";
  EXPECT_EQ(runEditorWith("--user-folder"), 1);
  EXPECT_NE(textOf("console.txt").find("laid out " + own.string()), std::string::npos)
      << textOf("console.txt");
  EXPECT_NE(textOf("console.txt").find("working folder " + own.string()), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(own / "BKResources" / "RVLTILES.bmp"));
  EXPECT_EQ(readFile((own / "LEVEL03.RVL").string()),
            readFile((assetsFolder() / "levels" / "LEVEL03.RVL").string()));

  writeFile((own / "LEVEL01.RVL").string(), {1, 2, 3});  // the user's own work
  EXPECT_EQ(runEditorWith("--user-folder"), 1);
  EXPECT_EQ(textOf("console.txt").find("laid out"), std::string::npos);
  EXPECT_EQ(readFile((own / "LEVEL01.RVL").string()), (std::vector<uint8_t>{1, 2, 3}));
}

// --user-folder works only in a home folder the system names as an absolute path of a folder
// that is there: a relative one would lay out the levels wherever the editor was started, and a
// missing one is told, never made (a mistyped HOME must not grow a tree). A ~/Brimstack that is
// there without BKResources (made by hand) is laid out, and what the user put there is kept.
TEST_F(WindowlessStartTest, TheUsersOwnFolderNeedsAHomeThatIsThere) {
  writeFile("no-input.txt", {});
  std::filesystem::create_directory("start");
  const std::filesystem::path missing = folder_ / "nobody" / "home";
  writeFile("a-file", {});
  const struct {
    std::string home;  // HOME as set; "-" for unset
    std::string told;
  } cases[] = {
      {"-", "no home folder: HOME is not set"},
      {"", "no home folder: HOME is not set"},
      {"rel", "no home folder: HOME is not an absolute path (rel)"},
      {missing.string(), "no home folder: " + missing.string() + " does not exist"},
      {(folder_ / "a-file").string(),
       "no home folder: " + (folder_ / "a-file").string() + " is not a folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("HOME=" + c.home);
    const std::string home = c.home == "-" ? "-u HOME" : "HOME='" + c.home + "'";
    const std::string command =
        "cd start && " +
        windowlessEditor(home, "--user-folder <../no-input.txt >../console.txt 2>../errors.txt");
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(textOf("errors.txt"), "brimstack-editor: " + c.told + "\n");
    EXPECT_TRUE(std::filesystem::is_empty("start")) << "nothing is laid out where it started";
    EXPECT_FALSE(std::filesystem::exists(folder_ / "nobody"));
  }

  const std::filesystem::path own = folder_ / "home" / "Brimstack";
  std::filesystem::create_directories(own);
  writeFile((own / "LEVEL01.RVL").string(), {1, 2, 3});
  const std::string command =
      windowlessEditor("HOME='" + (folder_ / "home").string() + "'",
                       "--user-folder <no-input.txt >console.txt 2>errors.txt");
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);  // laid out, then no display answers
  EXPECT_NE(textOf("console.txt").find("laid out " + own.string()), std::string::npos)
      << textOf("console.txt") << textOf("errors.txt");
  EXPECT_TRUE(std::filesystem::exists(own / "BKResources" / "RVLTILES.bmp"));
  EXPECT_EQ(readFile((own / "LEVEL01.RVL").string()), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(readFile((own / "LEVEL03.RVL").string()),
            readFile((assetsFolder() / "levels" / "LEVEL03.RVL").string()));
}

}  // namespace
}  // namespace brimstack
