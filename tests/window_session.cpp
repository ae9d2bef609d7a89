// The real-window harness: Xvfb, the editor process, xdotool and ImageMagick's import.
#include "tests/window_session.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

// Runs an editor binary against a private X server, drives it with synthetic input and reads back
// its window as pixels. An XvfbServer has to exist first and outlive the EditorWindow, which takes
// the display name from it and finds its own window id while being constructed. Input and
// screenshots then go through runOnDisplay as shell commands, while the two long-lived processes
// go through spawn, so that their process ids can be polled and killed. Pictures from the window
// and from a Screen both become RgbImage, which makes them directly comparable.
extern char** environ;

namespace brimstack {

namespace {

using namespace std::chrono_literals;

// Starts a program found through PATH and returns its process id, which the caller must reap.
// Standard output goes to outputFile, or is dropped when that path is empty; standard error is
// always dropped.
pid_t spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnv,
            const std::filesystem::path& outputFile) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // The environment as it is, with the extra entries replacing those of the same name.
  const auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    bool replaced = false;
    for (const std::string& extra : extraEnv) replaced = replaced || nameOf(extra) == nameOf(text);
    if (!replaced) environment.push_back(text);
  }
  environment.insert(environment.end(), extraEnv.begin(), extraEnv.end());
  // These pointers refer into the strings of environment, so they are collected only once that
  // vector has stopped growing.
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string output = outputFile.empty() ? "/dev/null" : outputFile.string();
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  // posix_spawnp returns the error number itself rather than setting errno, so any non-zero value
  // means failure.
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) throw std::runtime_error("cannot start " + arguments[0]);
  return pid;
}

// Kills without giving the process a chance to clean up, then waits so that no zombie remains. A
// pid of zero or less must be stopped here, because kill would treat it as a process group or as
// every process.
void stopProcess(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

RgbImage readPpm(const std::string& bytes) {
  std::istringstream in(bytes);
  std::string magic;
  int maxValue = 0;
  RgbImage image;
  in >> magic >> image.width >> image.height >> maxValue;
  // Exactly one whitespace byte separates the header from the pixels. Skipping more would swallow
  // pixel bytes that happen to look like spaces or newlines.
  in.get();
  if (magic != "P6" || maxValue != 255 || image.width <= 0 || image.height <= 0) {
    throw std::runtime_error("screenshot is not a PPM picture");
  }
  image.pixels.resize(static_cast<size_t>(image.width) * image.height);
  for (Rgb& pixel : image.pixels) {
    pixel.red = static_cast<uint8_t>(in.get());
    pixel.green = static_cast<uint8_t>(in.get());
    pixel.blue = static_cast<uint8_t>(in.get());
  }
  // Reading the last byte leaves the stream good; only a get past the end makes it fail, so one
  // check after the loop covers every pixel.
  if (!in) throw std::runtime_error("screenshot is truncated");
  return image;
}

}  // namespace

RgbImage screenToRgb(const Screen& screen) {
  RgbImage image;
  image.width = kScreenWidth;
  image.height = kScreenHeight;
  image.pixels.reserve(screen.pixels().size());
  for (uint8_t index : screen.pixels()) image.pixels.push_back(screen.palette()[index]);
  return image;
}

// Pictures of different size count as wholly different: 640x480 against 320x200 gives 307200, the
// larger pixel count.
long long countDifferences(const RgbImage& a, const RgbImage& b) {
  if (a.width != b.width || a.height != b.height) {
    return static_cast<long long>(std::max(a.pixels.size(), b.pixels.size()));
  }
  long long differences = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) differences += a.pixels[i] == b.pixels[i] ? 0 : 1;
  return differences;
}

// The command is parsed by the shell, so callers do their own quoting. A non-zero exit becomes an
// exception, which the window search relies on for its retries.
std::string runOnDisplay(const std::string& display, const std::string& command) {
  const std::string full = "DISPLAY=" + display + " " + command + " 2>/dev/null";
  FILE* pipe = popen(full.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
  std::string output;
  std::array<char, 65536> buffer{};
  size_t count = 0;
  while ((count = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), count);
  const int status = pclose(pipe);
  if (status != 0) throw std::runtime_error("command failed: " + command);
  return output;
}

XvfbServer::XvfbServer() {
  // Display numbers 91 to 199 are tried in turn, skipping those with a lock file or socket. Each
  // server gets about five seconds (100 tries of 50 ms) for its socket to appear, which is the
  // sign that clients can connect.
  for (int number = 91; number < 200; ++number) {
    const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
    if (std::filesystem::exists(lock) || std::filesystem::exists(socket)) continue;
    display_ = ":" + std::to_string(number);
    pid_ = spawn({"Xvfb", display_, "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, {}, {});
    for (int tries = 0; tries < 100; ++tries) {
      if (std::filesystem::exists(socket)) return;
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) break;  // lost a race for the number
      std::this_thread::sleep_for(50ms);
    }
    stopProcess(pid_);
    pid_ = -1;
  }
  throw std::runtime_error("cannot start Xvfb (is the xvfb package installed?)");
}

XvfbServer::~XvfbServer() { stopProcess(pid_); }

EditorWindow::EditorWindow(const XvfbServer& server, const std::filesystem::path& editor,
                           const std::filesystem::path& workFolder)
    : display_(server.display()), outputFile_(workFolder / "console.txt") {
  // The editor runs in the working folder, so start it through a shell that changes there.
  pid_ = spawn({"/bin/sh", "-c", "cd \"$0\" && exec \"$1\"", workFolder.string(), editor.string()},
               {"DISPLAY=" + display_}, outputFile_);
  // xdotool fails while no window matches, so the exception means "not yet" and the search repeats
  // after 100 ms. If several windows match, the first id is kept.
  for (int tries = 0; tries < 100 && windowId_.empty(); ++tries) {
    try {
      std::istringstream ids(runOnDisplay(display_, "xdotool search --name '^brimstack-editor$'"));
      ids >> windowId_;
    } catch (const std::runtime_error&) {
      std::this_thread::sleep_for(100ms);
    }
  }
  if (windowId_.empty()) throw std::runtime_error("the editor's window did not appear");
}

EditorWindow::~EditorWindow() {
  // Once waitForExit has reaped the process, its id may belong to another one, so it must not be
  // killed.
  if (!exitStatus_) stopProcess(pid_);
}

void EditorWindow::xdotool(const std::string& arguments) {
  runOnDisplay(display_, "xdotool " + arguments);
}

void EditorWindow::focus() {
  xdotool("windowfocus " + windowId_);
  std::this_thread::sleep_for(100ms);
}
// Coordinates are relative to the editor's window, not to the display.
void EditorWindow::movePointer(int x, int y) {
  xdotool("mousemove --window " + windowId_ + " " + std::to_string(x) + " " + std::to_string(y));
}
void EditorWindow::buttonDown(int button) { xdotool("mousedown " + std::to_string(button)); }
void EditorWindow::buttonUp(int button) { xdotool("mouseup " + std::to_string(button)); }
void EditorWindow::keyDown(const std::string& keysym) { xdotool("keydown " + keysym); }
void EditorWindow::keyUp(const std::string& keysym) { xdotool("keyup " + keysym); }
void EditorWindow::holdKey(const std::string& keysym, std::chrono::milliseconds length) {
  keyDown(keysym);
  std::this_thread::sleep_for(length);
  keyUp(keysym);
}
// The text sits between single quotes in a shell command, so it must not contain one itself.
void EditorWindow::typeText(const std::string& text) {
  xdotool("type --delay 30 '" + text + "'");
}
void EditorWindow::closeBox() { xdotool("windowclose " + windowId_); }

RgbImage EditorWindow::screenshot() {
  return readPpm(runOnDisplay(display_, "import -window " + windowId_ + " -depth 8 ppm:-"));
}

// Returns 0 as soon as a screenshot matches, otherwise the difference count of the last one taken.
// At least one screenshot is compared, even with a limit of zero.
long long EditorWindow::waitForPicture(const RgbImage& expected, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  long long differences = -1;
  do {
    differences = countDifferences(screenshot(), expected);
    if (differences == 0) return 0;
    std::this_thread::sleep_for(100ms);
  } while (std::chrono::steady_clock::now() < end);
  return differences;
}

// Polls without blocking and gives nullopt if the editor still runs at the limit. The status is
// remembered because a process can be reaped only once; later calls return the stored value.
std::optional<int> EditorWindow::waitForExit(std::chrono::milliseconds limit) {
  if (exitStatus_) return exitStatus_;
  const auto end = std::chrono::steady_clock::now() + limit;
  do {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // Death by signal is reported the way shells do it: SIGKILL, number 9, gives 137.
      exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return exitStatus_;
    }
    std::this_thread::sleep_for(20ms);
  } while (std::chrono::steady_clock::now() < end);
  return std::nullopt;
}

// Gives what has reached the file so far, so output may be incomplete while the editor runs. A
// file that cannot be opened yields an empty string.
std::string EditorWindow::consoleOutput() const {
  std::ifstream in(outputFile_);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace brimstack
