// brimstack-window-bench: the editor in a real window under its own Xvfb server, timed from the
// outside. The server keeps its frame in a memory-mapped file (-fbdir), so the window's pixels can
// be read at any moment without a round trip; they are compared with the pictures the headless
// backend draws for the same moments: the level prompt, and the first poll after Enter.
// Measured: process start -> prompt shown, Enter -> first poll shown, the CPU time of the idle
// editor over 10 s, and its peak resident memory. The editor and the X server share two cores.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "drawing/screen_layout.h"
#include "editor/editor.h"
#include "editor/editor_state.h"
#include "files/file_io.h"
#include "level/level_file.h"
#include "platform/headless/headless_platform.h"
#include "support/assets.h"

extern char** environ;

namespace brimstack::bench {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kRuns = 5;          // timed runs of the start-up, after one warm-up run
constexpr int kIdleSeconds = 10;  // the idle measurement, in the last run
constexpr int kRootWidth = 1024;  // the server's screen; the editor's window is centred on it
constexpr int kRootHeight = 768;
constexpr int kWindowX = (kRootWidth - kScreenWidth) / 2;
constexpr int kWindowY = (kRootHeight - kScreenHeight) / 2;
// Where the pointer rests during the run: inside the window, over no panel.
constexpr int kRestX = 380;
constexpr int kRestY = 560;

// Pieces of text appended one to another. Written out rather than with "literal" + std::string,
// which g++ 12 at -O3 takes for an overlapping copy (-Wrestrict).
std::string joined(std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (std::string_view piece : pieces) text.append(piece);
  return text;
}

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// ---- Child processes -------------------------------------------------------------------------

// Starts a program with DISPLAY set (when given), in a folder (when given), its output to a file
// (or nowhere).
pid_t spawn(const std::vector<std::string>& arguments, const std::string& display,
            const std::filesystem::path& folder = {}, const std::filesystem::path& output = {}) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (std::strncmp(*entry, "DISPLAY=", 8) != 0) environment.emplace_back(*entry);
  }
  if (!display.empty()) environment.push_back("DISPLAY=" + display);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string target = output.empty() ? "/dev/null" : output.string();
  posix_spawn_file_actions_addopen(&actions, 1, target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const std::string where = folder.string();
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, where.c_str());
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) throw std::runtime_error("cannot start " + arguments[0]);
  return pid;
}

int waitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Waits up to the limit; the exit status, or nothing while it still runs.
std::optional<int> waitFor(pid_t pid, std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  do {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(5ms);
  } while (Clock::now() < end);
  return std::nullopt;
}

void stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGKILL);
  waitFor(pid);
}

// Asks first, so that the X server removes its lock file and socket; forces after a while.
void stopServer(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  if (!waitFor(pid, 3s)) stop(pid);
}

void run(const std::vector<std::string>& arguments, const std::string& display = {}) {
  if (waitFor(spawn(arguments, display)) != 0) {
    throw std::runtime_error(arguments[0] + " " + (arguments.size() > 1 ? arguments[1] : "") +
                             " failed");
  }
}

std::string output(const std::string& command, const std::string& display) {
  const std::string full = "DISPLAY=" + display + " " + command + " 2>/dev/null";
  FILE* pipe = popen(full.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
  std::string text;
  char buffer[4096];
  size_t count = 0;
  while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, count);
  pclose(pipe);
  return text;
}

// ---- CPU placement ---------------------------------------------------------------------------

// The editor and the server run on the first two cores we may use, like a two-core machine; this
// program watches from the others. Children inherit the placement at the time they start.
class Cores {
 public:
  Cores() {
    cpu_set_t all;
    CPU_ZERO(&all);
    sched_getaffinity(0, sizeof all, &all);
    CPU_ZERO(&machine_);
    CPU_ZERO(&watcher_);
    int taken = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (!CPU_ISSET(cpu, &all)) continue;
      if (taken < 2) {
        CPU_SET(cpu, &machine_);
        names_.append(taken == 0 ? "" : ",").append(std::to_string(cpu));
      } else {
        CPU_SET(cpu, &watcher_);
      }
      ++taken;
    }
    separate_ = taken > 2;
    if (!separate_) watcher_ = all;
    watch();
  }
  void machine() { sched_setaffinity(0, sizeof machine_, &machine_); }
  void watch() { sched_setaffinity(0, sizeof watcher_, &watcher_); }
  std::string description() const {
    return "editor and X server on cores " + names_ +
           (separate_ ? ", measured from the other cores" : " (no spare core to measure from)");
  }

 private:
  cpu_set_t machine_;
  cpu_set_t watcher_;
  std::string names_;
  bool separate_ = false;
};

// ---- The server and its frame ----------------------------------------------------------------

// Xvfb on a free display with its frame in a file of our folder, mapped read-only here.
class Server {
 public:
  Server(const std::filesystem::path& folder, Cores& cores) {
    std::filesystem::create_directories(folder);
    for (int number = 120; number < 250 && pid_ < 0; ++number) {
      const std::string name = std::to_string(number);
      const std::string socket = joined({"/tmp/.X11-unix/X", name});
      if (std::filesystem::exists(joined({"/tmp/.X", name, "-lock"})) ||
          std::filesystem::exists(socket)) {
        continue;
      }
      display_ = joined({":", name});
      cores.machine();
      pid_ = spawn({"Xvfb", display_, "-screen", "0",
                    joined({std::to_string(kRootWidth), "x", std::to_string(kRootHeight), "x24"}),
                    "-nolisten", "tcp", "-noreset", "-fbdir", folder.string()},
                   "");
      cores.watch();
      bool up = false;
      for (int tries = 0; tries < 200 && !up; ++tries) {
        up = std::filesystem::exists(socket);
        if (!up && waitFor(pid_, 0ms)) break;  // lost a race for the number
        if (!up) std::this_thread::sleep_for(25ms);
      }
      if (!up) {
        stop(pid_);
        pid_ = -1;
      }
    }
    if (pid_ < 0) throw std::runtime_error("cannot start Xvfb (is the xvfb package installed?)");
    // The server opens its socket before it has laid out its frame, so the file may still be
    // short or its header unwritten for a moment.
    for (int tries = 0; !mapFrame(folder / "Xvfb_screen0"); ++tries) {
      if (tries == 200) {
        stopServer(pid_);  // no destructor runs for an object whose constructor threw
        throw std::runtime_error("Xvfb gave no whole 32-bit little-endian 1024 x 768 frame file");
      }
      std::this_thread::sleep_for(25ms);
    }
  }
  ~Server() {
    if (mapped_ != nullptr) munmap(mapped_, mappedBytes_);
    stopServer(pid_);
  }
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  const std::string& display() const { return display_; }
  pid_t pid() const { return pid_; }

  // The window's pixel (x, y) as 0xRRGGBB.
  uint32_t windowPixel(int x, int y) const {
    const uint8_t* at = pixels_ + static_cast<size_t>(kWindowY + y) * bytesPerLine_ +
                        static_cast<size_t>(kWindowX + x) * 4;
    uint32_t value = 0;
    std::memcpy(&value, at, 4);
    return (((value & redMask_) >> redShift_) << 16) |
           (((value & greenMask_) >> greenShift_) << 8) | ((value & blueMask_) >> blueShift_);
  }

 private:
  static uint32_t bigEndianWord(const uint8_t* at) {
    return (uint32_t{at[0]} << 24) | (uint32_t{at[1]} << 16) | (uint32_t{at[2]} << 8) | at[3];
  }
  static int shiftOf(uint32_t mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
      mask >>= 1;
      ++shift;
    }
    return shift;
  }

  // The file is an XWD picture: a header of 32-bit big-endian words, a colour map, the pixels.
  // False while it is not (yet) a whole one of the screen's size.
  bool mapFrame(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) {
      if (fd >= 0) ::close(fd);
      return false;
    }
    const size_t size = static_cast<size_t>(info.st_size);
    void* mapped = size < 100 ? MAP_FAILED : ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    ::close(fd);
    if (mapped == MAP_FAILED) return false;
    const auto* bytes = static_cast<const uint8_t*>(mapped);
    const auto word = [&](int index) { return bigEndianWord(bytes + 4 * index); };
    const uint32_t headerSize = word(0);
    const uint32_t bitsPerPixel = word(11);
    bytesPerLine_ = word(12);
    redMask_ = word(14);
    greenMask_ = word(15);
    blueMask_ = word(16);
    const uint32_t colours = word(19);
    const size_t whole = size_t{headerSize} + 12 * size_t{colours} + bytesPerLine_ * kRootHeight;
    if (bitsPerPixel != 32 || word(4) != kRootWidth || word(5) != kRootHeight || word(7) != 0 ||
        bytesPerLine_ < 4 * kRootWidth || whole > size) {
      ::munmap(mapped, size);
      return false;
    }
    mapped_ = mapped;
    mappedBytes_ = size;
    redShift_ = shiftOf(redMask_);
    greenShift_ = shiftOf(greenMask_);
    blueShift_ = shiftOf(blueMask_);
    pixels_ = bytes + headerSize + 12 * colours;
    return true;
  }

  pid_t pid_ = -1;
  std::string display_;
  void* mapped_ = nullptr;
  size_t mappedBytes_ = 0;
  const uint8_t* pixels_ = nullptr;
  size_t bytesPerLine_ = 0;
  uint32_t redMask_ = 0, greenMask_ = 0, blueMask_ = 0;
  int redShift_ = 0, greenShift_ = 0, blueShift_ = 0;
};

// ---- The pictures to wait for ----------------------------------------------------------------

// A headless screen as the colours a window shows.
std::vector<uint32_t> colours(const Screen& screen) {
  std::vector<uint32_t> picture;
  picture.reserve(screen.pixels().size());
  for (uint8_t index : screen.pixels()) {
    const Rgb& c = screen.palette()[index];
    picture.push_back((uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | c.blue);
  }
  return picture;
}

bool windowShows(const Server& server, const std::vector<uint32_t>& picture) {
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (server.windowPixel(x, y) != picture[static_cast<size_t>(y) * kScreenWidth + x]) {
        return false;
      }
    }
  }
  return true;
}

// How the window differs from the picture: the count of pixels and the box they lie in, with the
// first of them, for a failure to say what was seen instead.
std::string differences(const Server& server, const std::vector<uint32_t>& picture) {
  int count = 0;
  int left = kScreenWidth, top = kScreenHeight, right = -1, bottom = -1;
  std::string first;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const uint32_t seen = server.windowPixel(x, y);
      const uint32_t awaited = picture[static_cast<size_t>(y) * kScreenWidth + x];
      if (seen == awaited) continue;
      if (count++ == 0) {
        char text[96];
        std::snprintf(text, sizeof text, "; at (%d, %d) %06x instead of %06x", x, y, seen, awaited);
        first = text;
      }
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x);
      bottom = std::max(bottom, y);
    }
  }
  if (count == 0) return "none";
  return joined({std::to_string(count), " pixels in (", std::to_string(left), ", ",
                 std::to_string(top), ") - (", std::to_string(right), ", ", std::to_string(bottom),
                 ")", first});
}

// The headless backend, noting the screen when the first prompt starts to wait for a key.
class PromptWatch : public HeadlessPlatform {
 public:
  std::vector<uint32_t> atPrompt;

 protected:
  int waitTypedKey() override {
    if (atPrompt.empty()) atPrompt = colours(screen());
    return HeadlessPlatform::waitTypedKey();
  }
};

struct Pictures {
  std::vector<uint32_t> atPrompt;   // the level prompt, waiting for the first key
  std::vector<uint32_t> firstPoll;  // after the first poll with the level loaded
};

// Run in the working folder, so that the headless editor reads the same files as the real one.
Pictures expectedPictures(const std::string& levelName) {
  Pictures pictures;
  PromptWatch platform;
  platform.typeAtPrompt(levelName + "\r");
  MouseReading rest{kRestX, kRestY, 0, 0};
  platform.addPoll(ScriptedPoll{rest, {}, {}, {}, {}});
  platform.addPoll(ScriptedPoll{rest, {}, {}, {}, {}});
  platform.onPoll([&](int polls) {
    if (polls == 1) pictures.firstPoll = colours(platform.screen());
  });
  auto state = std::make_unique<EditorState>();
  auto grid = std::make_unique<LevelGrid>();
  auto atlas = std::make_unique<TileAtlas>();
  runEditor(platform, *state, *grid, *atlas);
  pictures.atPrompt = platform.atPrompt;
  if (pictures.atPrompt.empty() || pictures.firstPoll.empty()) {
    throw std::runtime_error("the headless editor did not reach its first poll");
  }
  return pictures;
}

// Reads the window's frame until it shows the picture; the time it was first seen.
std::optional<Clock::time_point> waitForPicture(const Server& server,
                                                const std::vector<uint32_t>& picture,
                                                std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  while (Clock::now() < end) {
    if (windowShows(server, picture)) return Clock::now();
    std::this_thread::sleep_for(200us);
  }
  return std::nullopt;
}

// ---- The editor process ----------------------------------------------------------------------

// utime + stime of the whole process, all threads, in seconds.
double cpuSeconds(pid_t pid) {
  std::ifstream in(joined({"/proc/", std::to_string(pid), "/stat"}));
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');  // the name may hold blanks
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  double ticks = 0;
  for (int index = 3; fields >> field; ++index) {
    if (index == 14 || index == 15) ticks += std::stod(field);
    if (index == 15) break;
  }
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The number on a line of /proc/PID/status (VmHWM in kB, Threads).
long statusNumber(pid_t pid, const std::string& key) {
  std::ifstream in(joined({"/proc/", std::to_string(pid), "/status"}));
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
  }
  return -1;
}

struct RunResult {
  double startToPromptMs = 0;
  double enterToFirstPollMs = 0;
  double idleEditorPercent = -1;
  double idleServerPercent = -1;
  long peakKilobytes = -1;
  long threads = -1;
};

RunResult runOnce(Server& server, Cores& cores, const std::filesystem::path& editor,
                  const std::filesystem::path& work, const Pictures& pictures,
                  const std::string& levelName, bool measureIdle) {
  const std::string& display = server.display();
  run({"xdotool", "mousemove", std::to_string(kWindowX + kRestX),
       std::to_string(kWindowY + kRestY)},
      display);
  RunResult result;
  cores.machine();
  const auto started = Clock::now();
  const pid_t pid = spawn({editor.string()}, display, work, work / "console.txt");
  cores.watch();
  struct Reaper {
    pid_t pid;
    ~Reaper() { stop(pid); }
  } reaper{pid};

  const auto prompt = waitForPicture(server, pictures.atPrompt, 20s);
  if (!prompt) throw std::runtime_error("the window never showed the level prompt");
  result.startToPromptMs = millisecondsBetween(started, *prompt);

  std::istringstream ids(
      output("xdotool search --class '^org[.]example[.]BrimstackEditor$'", display));
  std::string window;
  ids >> window;
  if (window.empty()) throw std::runtime_error("cannot find the editor's window");
  run({"xdotool", "windowfocus", window}, display);
  std::this_thread::sleep_for(200ms);
  run({"xdotool", "type", levelName}, display);
  std::this_thread::sleep_for(300ms);
  const auto enter = Clock::now();  // before xdotool starts, so the figure errs on the long side
  run({"xdotool", "keydown", "Return"}, display);
  run({"xdotool", "keyup", "Return"}, display);
  const auto firstPoll = waitForPicture(server, pictures.firstPoll, 20s);
  if (!firstPoll) throw std::runtime_error("the window never showed the first poll");
  result.enterToFirstPollMs = millisecondsBetween(enter, *firstPoll);

  if (measureIdle) {
    std::this_thread::sleep_for(1s);  // let the start-up's presents settle
    const double editorBefore = cpuSeconds(pid);
    const double serverBefore = cpuSeconds(server.pid());
    const auto from = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(kIdleSeconds));
    const double elapsed = std::chrono::duration<double>(Clock::now() - from).count();
    result.idleEditorPercent = 100 * (cpuSeconds(pid) - editorBefore) / elapsed;
    result.idleServerPercent = 100 * (cpuSeconds(server.pid()) - serverBefore) / elapsed;
  }
  result.peakKilobytes = statusNumber(pid, "VmHWM");
  result.threads = statusNumber(pid, "Threads");

  // Held across several polls: the editor samples held keys every 30 ms.
  run({"xdotool", "keydown", "F10"}, display);
  std::this_thread::sleep_for(150ms);
  run({"xdotool", "keyup", "F10"}, display);
  const std::optional<int> status = waitFor(pid, 5s);
  reaper.pid = -1;
  if (!status) {
    std::fprintf(stderr, "brimstack-window-bench: F10 did not end the editor\n");
    stop(pid);
  }
  return result;
}

// The editor's resident memory after 200 Ctrl+F floods of a whole 256 x 256 level, each one undo
// step of every cell: the level is of one tile, and the current tile alternates between two
// picked from the Tiles Selector. Each flood is awaited on the window (the cell under the
// pointer shows the new tile) before the next tile is picked.
struct FillsResult {
  long residentKilobytes = -1;
  long peakKilobytes = -1;
};

FillsResult memoryAfterFills(Server& server, Cores& cores, const std::filesystem::path& editor,
                             const std::filesystem::path& work, int fills) {
  const std::string levelName = "fill";
  {
    auto grid = std::make_unique<LevelGrid>();
    grid->mapH = grid->mapV = 256;
    grid->header = buildHeader(256, 256);
    for (int h = 1; h <= 256; ++h) {
      for (int v = 1; v <= 256; ++v) grid->tilePlane[h][v] = 5;
    }
    if (!saveLevel(openFolder(work.string()).folder, *grid, levelName)) {
      throw std::runtime_error("cannot write the level of one tile");
    }
  }
  const std::string& display = server.display();
  cores.machine();
  const pid_t pid = spawn({editor.string()}, display, work, work / "fills-console.txt");
  cores.watch();
  struct Reaper {
    pid_t pid;
    ~Reaper() { stop(pid); }
  } reaper{pid};
  std::string window;
  for (int tries = 0; tries < 200 && window.empty(); ++tries) {
    std::this_thread::sleep_for(50ms);
    std::istringstream ids(
        output("xdotool search --class '^org[.]example[.]BrimstackEditor$' 2>/dev/null", display));
    ids >> window;
  }
  if (window.empty()) throw std::runtime_error("cannot find the editor's window");
  std::this_thread::sleep_for(500ms);
  run({"xdotool", "windowfocus", window}, display);
  run({"xdotool", "type", levelName}, display);
  run({"xdotool", "key", "Return"}, display);
  std::this_thread::sleep_for(1s);
  const int cellX = layout::mapCellOriginX + 3 * kTileSize;
  const int cellY = layout::mapCellOriginY + 3 * kTileSize;
  const auto cellPixels = [&] {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < kTileSize; ++y) {
      for (int x = 0; x < kTileSize; ++x)
        pixels.push_back(server.windowPixel(cellX + x, cellY + y));
    }
    return pixels;
  };
  const auto at = [](int x, int y) {
    return std::vector<std::string>{std::to_string(kWindowX + x), std::to_string(kWindowY + y)};
  };
  for (int fill = 0; fill < fills; ++fill) {
    // Tiles 14 and 15 of the selector's first page, one row down.
    const int column = 1 + fill % 2;
    const std::vector<std::string> pick =
        at(layout::tileCellOriginX + column * layout::selectorPitch + 8,
           layout::tileCellOriginY + layout::selectorPitch + 8);
    run({"xdotool", "mousemove", pick[0], pick[1], "mousedown", "1"}, display);
    std::this_thread::sleep_for(70ms);
    run({"xdotool", "mouseup", "1"}, display);
    const std::vector<uint32_t> before = cellPixels();
    const std::vector<std::string> cell = at(cellX + 8, cellY + 8);
    run({"xdotool", "mousemove", cell[0], cell[1], "key", "ctrl+f"}, display);
    const auto from = Clock::now();
    while (cellPixels() == before) {
      if (Clock::now() - from > 5s) throw std::runtime_error("a flood never showed");
      std::this_thread::sleep_for(5ms);
    }
  }
  std::this_thread::sleep_for(300ms);
  FillsResult result;
  result.residentKilobytes = statusNumber(pid, "VmRSS");
  result.peakKilobytes = statusNumber(pid, "VmHWM");
  run({"xdotool", "keydown", "F10"}, display);
  std::this_thread::sleep_for(150ms);
  run({"xdotool", "keyup", "F10"}, display);
  if (waitFor(pid, 5s)) reaper.pid = -1;
  return result;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

const char* verdict(bool met) { return met ? "yes" : "NO"; }

// A command line from the environment variable, split at blanks; the default when it is unset.
std::vector<std::string> commandFrom(const char* variable, const std::string& fallback) {
  const char* given = std::getenv(variable);
  std::istringstream words(given != nullptr && *given != 0 ? given : fallback);
  std::vector<std::string> command;
  for (std::string word; words >> word;) command.push_back(word);
  return command;
}

// Milliseconds from the start of the command to the window showing the picture; the process is
// then ended.
double startToPicture(Server& server, Cores& cores, const std::vector<std::string>& command,
                      const std::filesystem::path& work, const std::vector<uint32_t>& picture) {
  // A window left by the program before (its server may outlive it, as Wine's does) must not be
  // taken for this one's.
  for (const auto end = Clock::now() + 5s; windowShows(server, picture);) {
    if (Clock::now() > end) throw std::runtime_error("the window before still shows the picture");
    std::this_thread::sleep_for(5ms);
  }
  cores.machine();
  const auto started = Clock::now();
  const pid_t pid = spawn(command, server.display(), work);
  cores.watch();
  const auto shown = waitForPicture(server, picture, 60s);
  const std::string differing = shown ? std::string() : differences(server, picture);
  stop(pid);
  // Whatever must follow the end of a program before the next starts (under Wine: the end of the
  // prefix's server, which would otherwise keep the dead program's windows a while).
  if (const char* after = std::getenv("BRIMSTACK_BENCH_AFTER_STOP"); after != nullptr && *after) {
    if (std::system(after) != 0) throw std::runtime_error(joined({"failed: ", after}));
  }
  if (!shown) {
    throw std::runtime_error("the window of " + command.back() +
                             " never showed what was awaited (it differed by " + differing + ")");
  }
  return millisecondsBetween(started, *shown);
}

}  // namespace

// The editor's start beside the floor's, taking turns: process start -> the level prompt shown,
// against process start -> the minimal SDL program's window shown. The commands come from
// BRIMSTACK_BENCH_EDITOR_COMMAND and BRIMSTACK_BENCH_FLOOR_COMMAND (the native programs by
// default; scripts/bench-wine-start.sh gives the Windows ones under Wine), the goal for the ratio
// from BRIMSTACK_BENCH_START_GOAL (1.1 by default; the script under Wine gives its own).
int startAgainstFloor(const std::filesystem::path& folder, const std::filesystem::path& work,
                      const Pictures& pictures, Cores& cores) {
  const std::vector<std::string> editor =
      commandFrom("BRIMSTACK_BENCH_EDITOR_COMMAND", BRIMSTACK_EDITOR);
  const std::vector<std::string> floor =
      commandFrom("BRIMSTACK_BENCH_FLOOR_COMMAND", BRIMSTACK_SDL_FLOOR);
  double goal = 1.1;
  if (const char* given = std::getenv("BRIMSTACK_BENCH_START_GOAL"); given != nullptr && *given) {
    char* end = nullptr;
    goal = std::strtod(given, &end);
    if (*end != 0 || !(goal > 0)) {
      throw std::runtime_error(joined({"BRIMSTACK_BENCH_START_GOAL is not a ratio: ", given}));
    }
  }
  const std::vector<uint32_t> filled(size_t(kScreenWidth) * kScreenHeight, 0x204060);
  Server server(folder / "frame", cores);
  // The pointer rests in the screen's corner, away from where the windows appear. The server
  // draws the pointer into its frame once a window under it has a cursor of its own, as a Windows
  // program under Wine has from the start, and the window then never matches its picture.
  run({"xdotool", "mousemove", "0", "0"}, server.display());
  std::vector<double> editorMs;
  std::vector<double> floorMs;
  for (int attempt = 0; attempt <= kRuns; ++attempt) {
    const double one = startToPicture(server, cores, editor, work, pictures.atPrompt);
    const double other = startToPicture(server, cores, floor, work, filled);
    if (attempt == 0) continue;  // the warm-up
    editorMs.push_back(one);
    floorMs.push_back(other);
  }
  const auto spread = [](const std::vector<double>& values) {
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    char text[48];
    std::snprintf(text, sizeof text, "%.1f-%.1f", *low, *high);
    return std::string(text);
  };
  const double ratio = median(editorMs) / median(floorMs);
  std::printf(
      "\nStart-up beside the least SDL program (%s; %d runs taking turns after a warm-up)\n",
      cores.description().c_str(), kRuns);
  std::printf("%-44s %9s %13s  %s\n", "measure", "median", "spread", "command");
  std::printf("%-44s %6.1f ms %13s  %s\n", "editor: process start -> level prompt shown",
              median(editorMs), spread(editorMs).c_str(), editor[editor.size() - 1].c_str());
  std::printf("%-44s %6.1f ms %13s  %s\n", "floor: process start -> its window shown",
              median(floorMs), spread(floorMs).c_str(), floor[floor.size() - 1].c_str());
  std::printf("%-44s %9.2f %13s  goal <= %.2g: %s\n", "editor / floor", ratio, "", goal,
              verdict(ratio <= goal));
  return 0;
}

int windowBenchMain(bool startOnly) {
  Cores cores;
  std::string pattern = (std::filesystem::current_path() / "brim-window-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a folder");
  const std::filesystem::path folder = pattern;
  const std::filesystem::path work = folder / "work";
  std::filesystem::create_directories(work);
  struct Cleanup {
    std::filesystem::path folder;
    ~Cleanup() {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    }
  } cleanup{folder};
  layOutWorkFolder(work);
  // The editor under test keeps its recovery files here, not in the user's state folder.
  ::setenv("XDG_STATE_HOME", (folder / "state").c_str(), 1);

  const std::string levelName = "3";  // the 256 x 256 sample level
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(work);
  // The headless run marks the level open for this process, which goes on running: its marks are
  // kept apart, or every real editor would be told that another editor has the level open.
  ::setenv("XDG_STATE_HOME", (folder / "headless-state").c_str(), 1);
  const Pictures pictures = expectedPictures(levelName);
  ::setenv("XDG_STATE_HOME", (folder / "state").c_str(), 1);
  std::filesystem::current_path(previous);

  if (startOnly) return startAgainstFloor(folder, work, pictures, cores);
  Server server(folder / "frame", cores);
  std::vector<double> toPrompt;
  std::vector<double> toFirstPoll;
  RunResult last;
  for (int attempt = 0; attempt <= kRuns; ++attempt) {
    const bool warmUp = attempt == 0;
    last = runOnce(server, cores, BRIMSTACK_EDITOR, work, pictures, levelName, attempt == kRuns);
    if (warmUp) continue;
    toPrompt.push_back(last.startToPromptMs);
    toFirstPoll.push_back(last.enterToFirstPollMs);
  }

  const double promptMedian = median(toPrompt);
  const double promptMax = *std::max_element(toPrompt.begin(), toPrompt.end());
  const double pollMedian = median(toFirstPoll);
  const double pollMax = *std::max_element(toFirstPoll.begin(), toFirstPoll.end());
  const double peakMegabytes = static_cast<double>(last.peakKilobytes) / 1024.0;
  std::printf("\nThe real window under Xvfb (%s; %d runs after a warm-up; level 3, 256 x 256)\n",
              cores.description().c_str(), kRuns);
  std::printf("%-40s %10s %10s  %-10s %s\n", "measure", "median", "worst", "goal", "met");
  std::printf("%-40s %7.1f ms %7.1f ms  %-10s %s\n", "process start -> level prompt shown",
              promptMedian, promptMax, "< 100 ms", verdict(promptMax < 100));
  std::printf("%-40s %7.1f ms %7.1f ms  %-10s %s\n", "Enter -> first poll shown", pollMedian,
              pollMax, "< 50 ms", verdict(pollMax < 50));
  std::printf("%-40s %9.2f %%  %10s  %-10s %s\n", "idle editor CPU over 10 s (one core)",
              last.idleEditorPercent, "", "< 2 %", verdict(last.idleEditorPercent < 2));
  std::printf("%-40s %9.2f %%  %10s  %-10s %s\n", "  X server CPU over the same 10 s",
              last.idleServerPercent, "", "-", "-");
  std::printf("%-40s %7.1f MB  %10s  %-10s %s\n", "peak resident memory (VmHWM)", peakMegabytes, "",
              "< 50 MB", verdict(peakMegabytes < 50));
  std::printf("%-40s %10ld\n", "threads of the editor", last.threads);
  constexpr int kFills = 200;
  const FillsResult fills = memoryAfterFills(server, cores, BRIMSTACK_EDITOR, work, kFills);
  const double residentMegabytes = static_cast<double>(fills.residentKilobytes) / 1024.0;
  std::printf("%-40s %7.1f MB  %10s  %-10s %s\n", "resident after 200 whole-level Ctrl+F",
              residentMegabytes, "", "<= 100 MB", verdict(residentMegabytes <= 100));
  std::printf("%-40s %7.1f MB  %10s  %-10s %s\n", "  its peak (VmHWM)",
              static_cast<double>(fills.peakKilobytes) / 1024.0, "", "-", "-");
  return 0;
}

}  // namespace brimstack::bench

int main(int argc, char** argv) {
  // --start-only: the editor's start beside the floor's alone (scripts/bench-wine-start.sh).
  const bool startOnly = argc > 1 && std::string_view(argv[1]) == "--start-only";
  try {
    return brimstack::bench::windowBenchMain(startOnly);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "brimstack-window-bench: %s\n", error.what());
    return 1;
  }
}
