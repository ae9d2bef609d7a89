// A long run of the headless editor under seeded random input: the pointer anywhere, any buttons
// and keys, the shortcuts (undo, redo, Ctrl+R) and the wheel, prompts answered with random names
// and sizes or backed out of with Escape, levels loaded, created and saved. After every poll the
// edit zone and the tile selector stay within their limits, and at intervals undoing every step
// gives the level its history began with, byte for byte, and redoing them the edits; at the end
// no file outside the working folder has changed. BRIMSTACK_SOAK_POLLS sets the number of polls
// (20000 unless set), BRIMSTACK_SOAK_SEED the seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "drawing/screen_layout.h"
#include "files/file_io.h"
#include "level/level_file.h"
#include "platform/key_codes.h"
#include "store/recovery.h"
#include "support/editor_session.h"
#include "support/level_bytes.h"

namespace brimstack {
namespace {

namespace fs = std::filesystem;

long long environmentNumber(const char* name, long long fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::atoll(text) : fallback;
}

// What a folder holds: every entry's kind and, for plain files, size and modification time.
// Symbolic links are listed, not followed; `skip` is left out with everything under it.
using Snapshot = std::map<std::string, std::string>;
Snapshot snapshot(const fs::path& folder, const fs::path& skip = {}, bool recursive = true) {
  Snapshot entries;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(folder, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (it->path() == skip || !recursive) it.disable_recursion_pending();
    if (it->path() == skip) continue;
    const fs::file_status status = it->symlink_status();
    std::string what = std::to_string(static_cast<int>(status.type()));
    if (status.type() == fs::file_type::regular) {
      what += " " + std::to_string(it->file_size(error)) + " " +
              std::to_string(it->last_write_time(error).time_since_epoch().count());
    }
    entries[it->path().string()] = what;
  }
  return entries;
}

// The random user. Every poll is drawn from the generator alone, so a seed repeats a run.
class RandomUser {
 public:
  explicit RandomUser(uint32_t seed) : random_(seed) {}

  ScriptedPoll nextPoll() {
    ScriptedPoll poll;
    if (!chance(0.06)) {  // otherwise all -1: the pointer outside the window
      const int x = pointerX();
      poll.mouse = {x, pointerY_, between(-3, 3), buttons()};
    }
    const std::pair<int, double> keys[] = {
        {scan::Left, 0.07},       {scan::Right, 0.08},  {scan::Up, 0.07},
        {scan::Down, 0.08},       {scan::Digit1, 0.04}, {scan::Digit2, 0.04},
        {scan::Digit3, 0.04},     {scan::Digit4, 0.05}, {scan::KeypadMinus, 0.03},
        {scan::KeypadPlus, 0.03}, {scan::F5, 0.03},     {scan::F9, 0.008},
        {scan::F8, 0.008},        {scan::F10, 0.0005},
    };
    for (const auto& [key, probability] : keys) {
      if (chance(probability)) poll.heldKeys.insert(key);
    }
    if (chance(0.05)) poll.heldKeys.insert(between(0, scan::Count - 1));  // any key at all
    // Now and then one key stays held for many polls, which takes the edit zone and the
    // selector to their limits.
    if (streakLeft_ == 0 && chance(0.01)) {
      constexpr int streakKeys[] = {scan::Left, scan::Right,       scan::Up,
                                    scan::Down, scan::KeypadMinus, scan::KeypadPlus};
      streakKey_ = streakKeys[between(0, 5)];
      streakLeft_ = between(10, 300);
    }
    if (streakLeft_ > 0) {
      --streakLeft_;
      poll.heldKeys.insert(streakKey_);
    }
    if (chance(0.04)) {
      for (int n = between(1, 3); n > 0; --n) poll.typedKeys.push_back(typedKey());
    }
    // The shortcuts and the wheel, as the window gives them: undo and redo (Ctrl+Y and
    // Ctrl+Shift+Z both arrive as Redo), now and then bringing kept work back.
    const std::pair<Shortcut, double> shortcuts[] = {{Shortcut::Undo, 0.04},
                                                     {Shortcut::Redo, 0.03},
                                                     {Shortcut::RecoverKeptWork, 0.004},
                                                     {Shortcut::FillBlock, 0.01},
                                                     {Shortcut::FloodArea, 0.01}};
    for (const auto& [shortcut, probability] : shortcuts) {
      if (chance(probability)) poll.shortcuts.push_back(shortcut);
    }
    if (chance(0.03)) {
      poll.wheel = {between(-1, 1), between(-3, 3)};
      if (chance(0.3)) poll.heldKeys.insert(scan::LeftShift);
    }
    return poll;
  }

  // What the user types at the prompts that this poll's F9 or F8 opens: random answers first,
  // then answers that any prompt accepts, so that the script never runs dry in a prompt however
  // the refused answers, and keys typed while editing, shift the lines.
  // (One line at a time: the order in which operands of + are drawn would differ by compiler.)
  std::string promptAnswers(const ScriptedPoll& poll) {
    std::vector<std::string> lines;
    if (poll.heldKeys.count(scan::F9) != 0) {
      lines.push_back(randomName());
      lines.push_back(safeName());
    }
    if (poll.heldKeys.count(scan::F8) != 0) {
      lines.push_back(randomName());
      lines.push_back(randomSize());
      lines.push_back(randomSize());
      lines.push_back(safeName());
      lines.push_back(std::to_string(between(0, 256)));
      lines.push_back(std::to_string(between(0, 256)));
    }
    std::string typing;
    for (const std::string& line : lines) {
      // Escape backs out of a prompt now and then: the lines after it are typed while editing,
      // or at the next prompt.
      typing += chance(0.1) ? std::string(1, static_cast<char>(typed::Escape)) : line + "\r";
    }
    return typing;
  }

  std::string safeName() { return std::to_string(between(0, 7)); }

 private:
  bool chance(double probability) { return std::bernoulli_distribution(probability)(random_); }
  int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  // Mostly over the panels and buttons, where the commands are; anywhere else now and then,
  // including just outside the window. Sets the y that goes with the x it returns.
  int pointerX() {
    struct Area {
      int left, top, right, bottom;
    };
    constexpr Area areas[] = {
        {24, 24, 348, 348},    // the map view's cells, a little beyond the gate
        {425, 25, 650, 250},   // the Tiles Selector
        {425, 285, 650, 374},  // the Monster Selector
        {678, 98, 730, 118},   // Up
        {678, 248, 730, 268},  // Down
        {698, 498, 752, 552},  // the exit icon
    };
    // Shares in 1000: the map 450, the selectors 100 and 70, the buttons 40 and 30, the exit
    // icon 3 (a left click there ends the session), anywhere else the rest.
    constexpr int shares[] = {450, 550, 620, 660, 690, 693};
    const int pick = between(0, 999);
    if (pick < shares[5]) {
      const Area& area =
          areas[std::upper_bound(std::begin(shares), std::end(shares), pick) - std::begin(shares)];
      pointerY_ = between(area.top, area.bottom);
      return between(area.left, area.right);
    }
    pointerY_ = between(-4, kScreenHeight + 4);
    return between(-4, kScreenWidth + 4);
  }
  int buttons() {
    const int pick = between(0, 99);
    return pick < 40 ? 0 : pick < 75 ? kLeftButton : between(0, 7);
  }
  int typedKey() {
    const int pick = between(0, 9);
    if (pick < 5) return "0123456789-+,./\"ax "[between(0, 18)];
    if (pick < 7) return pick == 5 ? typed::Enter : typed::Backspace;
    if (pick < 8) return between(0, 31);                  // control codes
    return typed::extended(between(0, scan::Count - 1));  // keys without a character
  }

  std::string randomName() {
    switch (between(0, 11)) {
      case 0:
        return "..";
      case 1:
        return std::string(between(1, 3) * 100, 'n');  // longer than a file name may be
      case 2:
        return "../x";
      case 3:
        return "a/b";
      case 4:
        return "..\\..\\x";
      case 5:
        return std::string("a") + static_cast<char>(between(1, 31)) + "b";  // a control character
      case 6:
        return "\"4,5\"";
      case 7:
        return " 3,9";
      case 8: {
        std::string name;
        for (int n = between(0, 20); n > 0; --n) name += static_cast<char>(between(32, 126));
        return name;
      }
      default:
        return safeName();
    }
  }
  std::string randomSize() {
    static const char* const special[] = {
        "-5",  "300", "0",   "1",     "2",           "19",  "20", "21",  "128",   "129",
        "255", "256", "257", "65535", "99999999999", "abc", "",   "+30", " 12,4", "-0"};
    if (chance(0.5)) return std::to_string(between(-10, 300));
    return special[between(0, static_cast<int>(std::size(special)) - 1)];
  }

  std::mt19937 random_;
  int pointerY_ = -1;
  int streakKey_ = 0;
  int streakLeft_ = 0;
};

class SoakTest : public EditorSessionTest {
 protected:
  void SetUp() override {
    testsFolder_ = fs::current_path();
    EditorSessionTest::SetUp();
    // The working folder sits in a parent of its own, so that anything written beside it shows.
    work_ = folder_ / "work";
    fs::create_directory(work_);
    shareFolder(sharedResources() / "BKResources", work_ / "BKResources");
    fs::current_path(work_);
  }

  // Level files of every kind: sound ones (one with random cells, doors and items anywhere), a
  // cut one, one larger than the planes, one made of run records, an empty one and a folder.
  static void writeStartingLevels(uint32_t seed) {
    std::mt19937 random(seed);
    LevelGrid level;
    level.mapH = 30;
    level.mapV = 20;
    level.header = buildHeader(30, 20);
    for (int h = 1; h <= 30; ++h) {
      for (int v = 1; v <= 20; ++v) {
        level.tilePlane[h][v] = static_cast<int32_t>(random() % 900);
        level.objectPlane[h][v] = static_cast<int32_t>(random() % 8 == 0 ? random() % 33000 : 0);
      }
    }
    ASSERT_TRUE(saveLevel(level, "1"));
    level.mapH = 256;
    level.mapV = 256;
    level.header = buildHeader(256, 256);
    for (int h = 1; h <= 256; ++h) {
      for (int v = 1; v <= 256; ++v) {
        level.tilePlane[h][v] = static_cast<int32_t>(random() % 65278);
        level.objectPlane[h][v] = static_cast<int32_t>(random() % 65278);
      }
    }
    ASSERT_TRUE(saveLevel(level, "5"));
    std::vector<uint8_t> cut = readFile("LEVEL05.RVL");
    cut.resize(5000);
    writeFile("LEVEL02.RVL", cut);
    std::vector<uint8_t> oversize = buildHeader(0, 0);
    oversize[4] = oversize[5] = oversize[6] = oversize[7] = 0xFF;
    writeFile("LEVEL03.RVL", oversize);
    std::vector<uint8_t> runs = buildHeader(256, 256);
    for (int i = 0; i < 3; ++i) runs.insert(runs.end(), {0xFE, 0xFE, 0xFF, 0xFF, 0x10, 0x03});
    writeFile("LEVEL04.RVL", runs);
    writeFile("LEVEL0.RVL", {});
    fs::create_directory("LEVEL06.RVL");
    // Work an earlier run of the editor kept, for Ctrl+R to bring back (a run of our own process
    // id that is not this one has ended).
    level.mapH = 30;
    level.mapV = 20;
    level.header = buildHeader(30, 20);
    const RecoveryRun earlier{currentProcessId(), 1};
    for (const char* file : {"LEVEL01.RVL", "LEVEL05.RVL", "LEVEL07.RVL"}) {
      ASSERT_TRUE(writeRecovery(fs::canonical(".").string(), earlier, file, levelFileBytes(level)));
    }
  }

  fs::path testsFolder_;
  fs::path work_;
};

TEST_F(SoakTest, RandomInputKeepsTheEditorsStateAndFilesSound) {
  const long long polls = environmentNumber("BRIMSTACK_SOAK_POLLS", 20000);
  const auto seed = static_cast<uint32_t>(environmentNumber("BRIMSTACK_SOAK_SEED", 20240611));
  writeStartingLevels(seed);
  const Snapshot parentBefore = snapshot(folder_, work_);
  const Snapshot resourcesBefore = snapshot(sharedResources());
  const Snapshot testsFolderBefore = snapshot(testsFolder_, {}, false);

  RandomUser user(seed);
  long long scripted = 0;
  int sessions = 0;
  std::string failure;
  std::map<int, long long> heldPolls;  // F5, F8, F9: polls that held them
  long long historyChecks = 0;
  long long stepsChecked = 0;
  std::set<std::pair<int, int>> sizesHeld;
  CellAddress furthestZone{1, 1};
  while (scripted < polls && failure.empty()) {
    ++sessions;
    auto session = std::make_unique<Session>();
    Session& s = *session;
    s.platform.typeAtPrompt(user.safeName() + "\r");
    // The hook runs before each poll is taken, so it sees the state the previous poll left and
    // hands the platform the next one.
    // The level as its history began (loaded, created, or a new session), known whenever the
    // history holds no step: undoing every step must give exactly these bytes back.
    std::vector<uint8_t> historyStart;
    s.platform.onPoll([&](int) {
      const EditorState& now = *s.state;
      const LevelGrid& level = *s.grid;
      EditHistory& history = s.state->history;
      if (!history.openAct()) {
        if (history.undoSteps() == 0 && history.redoSteps() == 0) {
          historyStart = plainBytes(levelFileBytes(level));
        } else if (scripted % 400 == 0 && failure.empty()) {
          // Every step undone gives the level its history began with, byte for byte; every step
          // done again the level as it is now.
          const FileBytes edited = levelFileBytes(level);
          const size_t redoable = history.redoSteps();
          size_t undone = 0;
          while (history.undo(*s.grid)) ++undone;
          if (levelFileBytes(level) != historyStart) {
            failure = "after poll " + std::to_string(scripted) + " (seed " + std::to_string(seed) +
                      "): undoing " + std::to_string(undone) +
                      " steps does not give the level back as it was";
          }
          while (history.redo(*s.grid)) {
          }
          if (failure.empty() && redoable == 0 && levelFileBytes(level) != edited) {
            failure = "after poll " + std::to_string(scripted) + " (seed " + std::to_string(seed) +
                      "): redoing every step does not give the edits back";
          }
          // Back where the user was: the steps that were undone before the check undone again.
          for (size_t k = 0; k < redoable; ++k) history.undo(*s.grid);
          if (failure.empty() && levelFileBytes(level) != edited) {
            failure = "after poll " + std::to_string(scripted) + " (seed " + std::to_string(seed) +
                      "): undo and redo do not meet where they began";
          }
          ++historyChecks;
          stepsChecked += static_cast<long long>(undone);
        }
      }
      const int lastX = std::max(1, level.mapH - layout::viewCols + 1);
      const int lastY = std::max(1, level.mapV - layout::viewRows + 1);
      std::string wrong;
      if (level.mapH < 0 || level.mapH > kMaxLevelSize || level.mapV < 0 ||
          level.mapV > kMaxLevelSize) {
        wrong = "level size " + std::to_string(level.mapH) + " x " + std::to_string(level.mapV);
      } else if (now.ezoneX < 1 || now.ezoneX > lastX || now.ezoneY < 1 || now.ezoneY > lastY) {
        wrong = "edit zone " + std::to_string(now.ezoneX) + ", " + std::to_string(now.ezoneY) +
                " in a level of " + std::to_string(level.mapH) + " x " + std::to_string(level.mapV);
      } else if (now.selectorFirst < 0 || now.selectorFirst > layout::selectorFirstLimit ||
                 now.selectorFirst % layout::selectorColumns != 0) {
        wrong = "selectorFirst " + std::to_string(now.selectorFirst);
      }
      sizesHeld.insert({level.mapH, level.mapV});
      furthestZone = {std::max(furthestZone.h, now.ezoneX), std::max(furthestZone.v, now.ezoneY)};
      if (!wrong.empty() && failure.empty()) {
        failure = "after poll " + std::to_string(scripted) + " (seed " + std::to_string(seed) +
                  "): " + wrong;
      }
      if (scripted >= polls || !failure.empty()) return;
      const ScriptedPoll poll = user.nextPoll();
      for (const int key : {scan::F5, scan::F8, scan::F9}) {
        heldPolls[key] += static_cast<long long>(poll.heldKeys.count(key));
      }
      s.platform.addPoll(poll);
      s.platform.typeAtPrompt(user.promptAnswers(poll));
      ++scripted;
    });
    runEditor(s.platform, *s.state, *s.grid, *s.atlas);
    // A session ends by F10 or the exit icon (status 0), or when the script is used up.
    if (scripted < polls && failure.empty()) {
      ASSERT_EQ(s.platform.exitStatus(), 0) << "session " << sessions << " stopped at poll "
                                            << scripted << " without ending the program";
    }
  }
  EXPECT_EQ(failure, "");
  std::printf(
      "soak: %lld polls in %d sessions (seed %u); polls holding F5 %lld, F8 %lld, F9 %lld; "
      "%zu level sizes held; edit zone reached %d, %d; %lld checks undid and redid %lld steps\n",
      scripted, sessions, seed, heldPolls[scan::F5], heldPolls[scan::F8], heldPolls[scan::F9],
      sizesHeld.size(), furthestZone.h, furthestZone.v, historyChecks, stepsChecked);
  EXPECT_GT(historyChecks, 0);

  EXPECT_EQ(snapshot(folder_, work_), parentBefore);
  EXPECT_EQ(snapshot(sharedResources()), resourcesBefore);
  EXPECT_EQ(snapshot(testsFolder_, {}, false), testsFolderBefore);
  // Inside the working folder: only level files, the resources link and the folder made above;
  // no temporary file is left behind.
  int levelFiles = 0;
  for (const auto& entry : fs::directory_iterator(work_)) {
    const std::string name = entry.path().filename().string();
    if (name == "BKResources" || name == "LEVEL06.RVL") continue;
    EXPECT_TRUE(entry.is_regular_file() && name.starts_with("LEVEL0") && name.ends_with(".RVL"))
        << name;
    ++levelFiles;
  }
  std::printf("soak: %d level files in the working folder at the end\n", levelFiles);
}

}  // namespace
}  // namespace brimstack
