// The real-window harness: Xvfb, the editor process, xdotool, ImageMagick's import and a close
// request sent through Xlib.
#include "window/window_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <thread>

// Xlib last: its macros (None, Status, Bool) would clash with names in the headers above.
#include <X11/Xlib.h>

extern char** environ;

namespace brimstack {

namespace {

using namespace std::chrono_literals;

struct ChildSetup {
  std::filesystem::path folder;       // working folder, or empty for ours
  std::filesystem::path outputFile;   // standard output, or empty for /dev/null
  std::filesystem::path errorFile;    // standard error, or empty for /dev/null
  std::vector<std::string> extraEnv;  // entries replacing those of the same name
  int passFd = -1;                    // handed to the child as its descriptor 3
};

// Starts a child that is killed when this test process dies, so that neither a server nor an
// editor outlives a crashed test.
pid_t spawn(const std::vector<std::string>& arguments, const ChildSetup& setup) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    bool replaced = false;
    for (const std::string& extra : setup.extraEnv) {
      replaced = replaced || nameOf(extra) == nameOf(text);
    }
    if (!replaced) environment.push_back(text);
  }
  environment.insert(environment.end(), setup.extraEnv.begin(), setup.extraEnv.end());
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  const auto openOutput = [](const std::filesystem::path& file) {
    const std::string name = file.empty() ? "/dev/null" : file.string();
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot open " + name);
    return fd;
  };
  const int outputFd = openOutput(setup.outputFile);
  const int errorFd = openOutput(setup.errorFile);
  const int nullFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (nullFd < 0) throw std::runtime_error("cannot open /dev/null");
  const std::string folder = setup.folder.string();
  const pid_t parent = ::getpid();

  const pid_t pid = ::fork();
  if (pid == 0) {
    // Only async-signal-safe calls from here on.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
    ::dup2(nullFd, 0);
    ::dup2(outputFd, 1);
    ::dup2(errorFd, 2);
    if (setup.passFd >= 0) ::dup2(setup.passFd, 3);
    if (!folder.empty() && ::chdir(folder.c_str()) != 0) ::_exit(127);
    ::execvpe(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(outputFd);
  ::close(errorFd);
  ::close(nullFd);
  if (pid < 0) throw std::runtime_error("cannot start " + arguments[0]);
  return pid;
}

// Asks the process to end (an X server then removes its socket and lock file), and kills it if it
// has not ended within a second.
void stopProcess(pid_t pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  for (int tries = 0; tries < 50; ++tries) {
    if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(20ms);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

// The editor as BRIMSTACK_EDITOR_COMMAND names it (words split at spaces: a program and its first
// arguments, such as Wine's wrapper and a Windows editor), or else the one built beside us.
std::vector<std::string> editorCommand(const std::filesystem::path& builtEditor) {
  const char* named = std::getenv("BRIMSTACK_EDITOR_COMMAND");
  std::vector<std::string> words;
  std::istringstream text(named != nullptr ? named : "");
  for (std::string word; text >> word;) words.push_back(word);
  if (words.empty()) words.push_back(builtEditor.string());
  return words;
}

RgbImage readPpm(const std::string& bytes) {
  std::istringstream in(bytes);
  std::string magic;
  int maxValue = 0;
  RgbImage image;
  in >> magic >> image.width >> image.height >> maxValue;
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
  if (!in) throw std::runtime_error("screenshot is truncated");
  return image;
}

uint32_t packed(const Rgb& colour) {
  return (uint32_t{colour.red} << 16) | (uint32_t{colour.green} << 8) | colour.blue;
}

// Each colour of the palette to the lowest index that holds it.
std::map<uint32_t, int> inversePalette(const Palette& palette) {
  std::map<uint32_t, int> inverse;
  for (int index = static_cast<int>(palette.size()) - 1; index >= 0; --index) {
    inverse[packed(palette[static_cast<size_t>(index)])] = index;
  }
  return inverse;
}

Region clipped(Region region, int width, int height) {
  region.left = std::max(region.left, 0);
  region.top = std::max(region.top, 0);
  region.right = std::min(region.right, width - 1);
  region.bottom = std::min(region.bottom, height - 1);
  return region;
}

// Every pixel as a scale x scale block.
IndexImage scaledUp(const IndexImage& image, int scale) {
  IndexImage scaled;
  scaled.width = image.width * scale;
  scaled.height = image.height * scale;
  scaled.indices.reserve(static_cast<size_t>(scaled.width) * scaled.height);
  for (int y = 0; y < scaled.height; ++y) {
    for (int x = 0; x < scaled.width; ++x) scaled.indices.push_back(image.at(x / scale, y / scale));
  }
  return scaled;
}

long long regionArea(Region region) {
  if (region.right < region.left || region.bottom < region.top) return 0;
  return static_cast<long long>(region.right - region.left + 1) * (region.bottom - region.top + 1);
}

}  // namespace

IndexImage toIndices(const RgbImage& picture, const Palette& palette) {
  const std::map<uint32_t, int> inverse = inversePalette(palette);
  IndexImage image;
  image.width = picture.width;
  image.height = picture.height;
  image.indices.reserve(picture.pixels.size());
  for (const Rgb& pixel : picture.pixels) {
    const auto found = inverse.find(packed(pixel));
    image.indices.push_back(found == inverse.end() ? -1 : found->second);
  }
  return image;
}

IndexImage screenIndices(const Screen& screen) {
  const std::map<uint32_t, int> inverse = inversePalette(screen.palette());
  std::array<int, 256> lowest{};
  for (size_t index = 0; index < lowest.size(); ++index) {
    lowest[index] = inverse.at(packed(screen.palette()[index]));
  }
  IndexImage image;
  image.width = kScreenWidth;
  image.height = kScreenHeight;
  image.indices.reserve(screen.pixels().size());
  for (uint8_t index : screen.pixels()) image.indices.push_back(lowest[index]);
  return image;
}

long long countDifferences(const IndexImage& a, const IndexImage& b, Region region) {
  if (a.width != b.width || a.height != b.height) return regionArea(region);
  region = clipped(region, a.width, a.height);
  long long differences = 0;
  for (int y = region.top; y <= region.bottom; ++y) {
    for (int x = region.left; x <= region.right; ++x) {
      differences += a.at(x, y) == b.at(x, y) ? 0 : 1;
    }
  }
  return differences;
}

std::string describeDifferences(const IndexImage& actual, const IndexImage& expected,
                                Region region) {
  std::ostringstream text;
  if (actual.width != expected.width || actual.height != expected.height) {
    text << "the picture is " << actual.width << " x " << actual.height << ", not "
         << expected.width << " x " << expected.height;
    return text.str();
  }
  region = clipped(region, actual.width, actual.height);
  long long differences = 0;
  Region box{actual.width, actual.height, -1, -1};
  std::string first;
  for (int y = region.top; y <= region.bottom; ++y) {
    for (int x = region.left; x <= region.right; ++x) {
      if (actual.at(x, y) == expected.at(x, y)) continue;
      if (differences++ == 0) {
        first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                std::to_string(actual.at(x, y)) + ", not " + std::to_string(expected.at(x, y));
      }
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
             std::max(box.bottom, y)};
    }
  }
  if (differences == 0) return {};
  text << differences << " pixels differ within x " << box.left << ".." << box.right << ", y "
       << box.top << ".." << box.bottom << "; first " << first;
  return text.str();
}

bool waitUntil(const std::function<bool()>& holds, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (holds()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(50ms);
  }
}

std::string runOnDisplay(const std::string& display, const std::string& command) {
  const std::string full = "DISPLAY=" + display + " " + command + " 2>/dev/null";
  FILE* pipe = ::popen(full.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
  std::string output;
  std::array<char, 65536> buffer{};
  size_t count = 0;
  while ((count = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
    output.append(buffer.data(), count);
  }
  const int status = ::pclose(pipe);
  if (status != 0) throw std::runtime_error("command failed: " + command);
  return output;
}

XvfbServer::XvfbServer(int width, int height) {
  // The server picks a free display itself and writes its number to descriptor 3 once it listens,
  // so servers started side by side by parallel tests never share a display. Key auto-repeat is
  // off: a key held while a loaded machine runs slowly must still type once, as in the headless
  // script. The server must not reset when its last client leaves: the first look for the window
  // (an xdotool that connects and leaves) may come while the editor is still connecting, and a
  // connection refused by a resetting server sent SDL to a driver that shows nothing.
  std::array<int, 2> ends{};
  if (::pipe2(ends.data(), O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
  ChildSetup setup;
  setup.passFd = ends[1];
  try {
    pid_ = spawn({"Xvfb", "-displayfd", "3", "-screen", "0",
                  std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp",
                  "-noreset", "-r"},
                 setup);
  } catch (...) {
    ::close(ends[0]);
    ::close(ends[1]);
    throw;
  }
  ::close(ends[1]);
  std::string number;
  const auto end = std::chrono::steady_clock::now() + 15s;
  while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < end) {
    pollfd ready{ends[0], POLLIN, 0};
    if (::poll(&ready, 1, 100) <= 0) continue;
    std::array<char, 16> buffer{};
    const ssize_t count = ::read(ends[0], buffer.data(), buffer.size());
    if (count <= 0) break;  // the server ended before it was ready
    number.append(buffer.data(), static_cast<size_t>(count));
  }
  ::close(ends[0]);
  if (number.find('\n') == std::string::npos) {
    stopProcess(pid_);
    throw std::runtime_error("cannot start Xvfb (is the xvfb package installed?)");
  }
  display_ = ":" + number.substr(0, number.find('\n'));
}

XvfbServer::~XvfbServer() { stopProcess(pid_); }

EditorWindow::EditorWindow(const XvfbServer& server, const std::filesystem::path& editor,
                           const std::filesystem::path& workFolder,
                           const std::vector<std::string>& options)
    : display_(server.display()),
      outputFile_(workFolder / "console.txt"),
      errorFile_(workFolder / "errors.txt") {
  ChildSetup setup;
  setup.folder = workFolder;
  setup.outputFile = outputFile_;
  setup.errorFile = errorFile_;
  // In a sanitizer build the editor keeps every check but the leak check at exit: Mesa's driver and
  // libdbus, which SDL loads, keep allocations then, and SDL unloads the driver first, so no
  // suppression could name it. The headless tests leak-check the same editor code.
  const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
  setup.extraEnv = {"DISPLAY=" + display_,
                    std::string("ASAN_OPTIONS=") +
                        (sanitizerOptions != nullptr ? std::string(sanitizerOptions) + ":" : "") +
                        "detect_leaks=0"};
  std::vector<std::string> command = editorCommand(editor);
  command.insert(command.end(), options.begin(), options.end());
  pid_ = spawn(command, setup);
  // A loaded machine can take many seconds to set up SDL's renderer.
  waitUntil(
      [&] {
        if (waitForExit(0ms)) return true;
        try {
          // By the class the editor gives its window (xdotool does not match a title beyond
          // ASCII by name); Wine's windows carry a class of their own, and are found by their
          // title's end.
          std::istringstream ids(
              runOnDisplay(display_,
                           "sh -c \"xdotool search --class '^org[.]example[.]BrimstackEditor$' ||"
                           " xdotool search --name 'Brimstack Editor$'\""));
          ids >> windowId_;
        } catch (const std::runtime_error&) {
        }
        return !windowId_.empty();
      },
      30s);
  if (windowId_.empty()) {
    const std::optional<int> status = exitStatus_;
    if (!status) stopProcess(pid_);
    throw std::runtime_error("the editor's window did not appear on " + display_ +
                             (status ? "; it ended with status " + std::to_string(*status) : "") +
                             "; its error output: " + errorOutput());
  }
}

EditorWindow::~EditorWindow() {
  if (!exitStatus_) stopProcess(pid_);
}

void EditorWindow::xdotool(const std::string& arguments) {
  runOnDisplay(display_, "xdotool " + arguments);
}

// SDL takes a focus change only some 200 ms after it arrives; nothing here waits for that, as every
// held input is held until the window shows that it has been seen.
void EditorWindow::focus() { xdotool("windowfocus " + windowId_); }
void EditorWindow::movePointer(int x, int y) {
  xdotool("mousemove --window " + windowId_ + " " + std::to_string(x) + " " + std::to_string(y));
}
void EditorWindow::buttonDown(int button) { xdotool("mousedown " + std::to_string(button)); }
void EditorWindow::buttonUp(int button) { xdotool("mouseup " + std::to_string(button)); }
void EditorWindow::keyDown(const std::string& keysym) { xdotool("keydown " + keysym); }
void EditorWindow::keyUp(const std::string& keysym) { xdotool("keyup " + keysym); }
void EditorWindow::pressKeys(const std::string& keysyms) { xdotool("key " + keysyms); }
void EditorWindow::typeText(const std::string& text) { xdotool("type --delay 30 '" + text + "'"); }
void EditorWindow::typeLine(const std::string& text) {
  if (!text.empty()) typeText(text);
  xdotool("key Return");
}

void EditorWindow::closeBox() {
  Display* display = XOpenDisplay(display_.c_str());
  if (display == nullptr) throw std::runtime_error("cannot open display " + display_);
  const auto window = static_cast<::Window>(std::stoul(windowId_));
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XCloseDisplay(display);  // flushes the request
}

RgbImage EditorWindow::screenshot() {
  return readPpm(runOnDisplay(display_, "import -window " + windowId_ + " -depth 8 ppm:-"));
}

IndexImage EditorWindow::picture(const Palette& palette) {
  return toIndices(screenshot(), palette);
}

std::string EditorWindow::waitForPicture(const Screen& expected, std::chrono::milliseconds limit,
                                         Region region, int scale) {
  const IndexImage wanted = scaledUp(screenIndices(expected), scale);
  region = {region.left * scale, region.top * scale, region.right * scale + scale - 1,
            region.bottom * scale + scale - 1};
  std::string difference;
  const bool matched = waitUntil(
      [&] {
        difference = describeDifferences(picture(expected.palette()), wanted, region);
        return difference.empty();
      },
      limit);
  return matched ? std::string() : difference;
}

void EditorWindow::noteEnd(int waitStatus) {
  endedBySignal_ = WIFSIGNALED(waitStatus);
  exitStatus_ = endedBySignal_ ? 128 + WTERMSIG(waitStatus) : WEXITSTATUS(waitStatus);
}

void EditorWindow::killNow() {
  if (exitStatus_) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  noteEnd(status);
}

void EditorWindow::sendSignal(int signal) {
  if (!exitStatus_) ::kill(pid_, signal);
}

std::optional<int> EditorWindow::waitForExit(std::chrono::milliseconds limit) {
  if (exitStatus_) return exitStatus_;
  const auto end = std::chrono::steady_clock::now() + limit;
  do {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      noteEnd(status);
      return exitStatus_;
    }
    std::this_thread::sleep_for(20ms);
  } while (std::chrono::steady_clock::now() < end);
  return std::nullopt;
}

namespace {
// A Windows editor ends its console lines with CR LF; they are compared as lines.
std::string fileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) {
    text.erase(at, 1);
  }
  return text;
}
}  // namespace

std::string EditorWindow::consoleOutput() const { return fileText(outputFile_); }
std::string EditorWindow::errorOutput() const { return fileText(errorFile_); }

}  // namespace brimstack
