// The headless backend: the shared screen in memory, input from a script, the console and the
// end of the program recorded. Tests drive the editor's real start-up and main loop through it.
#ifndef BRIMSTACK_PLATFORM_HEADLESS_HEADLESS_PLATFORM_H
#define BRIMSTACK_PLATFORM_HEADLESS_HEADLESS_PLATFORM_H

#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/line_input.h"
#include "platform/platform.h"

namespace brimstack {

// What the user does in one poll: where the pointer is, which buttons and keys are held, and the
// key presses made during it (they go to the typed-key queue, as on the real window).
struct ScriptedPoll {
  MouseReading mouse;  // all -1 by default: pointer outside the window
  std::set<int> heldKeys;
  std::vector<int> typedKeys;
  std::vector<Shortcut> shortcuts;  // pressed during the poll
  WheelSteps wheel;                 // notches turned during the poll
  // A signal by which the system asks the program to end as this poll is taken; 0 for none.
  int endSignal = 0;
};

class HeadlessPlatform : public Platform {
 public:
  HeadlessPlatform() = default;

  // The script. Each getMouse takes the next poll; when there is none left the program stops.
  void addPoll(const ScriptedPoll& poll) { polls_.push_back(poll); }
  void addPolls(const ScriptedPoll& poll, int count);
  // Text typed at the prompts, taken after the keys already queued; "\r" ends a line.
  void typeAtPrompt(std::string_view text);
  void typeKeyAtPrompt(int code) { promptKeys_.push_back(code); }
  // Once the typing given so far has been taken, the next wait for a key finds the system asking
  // the program to end with this signal, rather than the end of the script.
  void signalAtPrompt(int signal) { promptSignal_ = signal; }
  // Called at every getMouse with the number of polls taken before it, before the next is taken.
  void onPoll(std::function<void(int)> hook) { pollHook_ = std::move(hook); }

  // Makes openScreen fail with this reason, as a window with no display would.
  void failWindowWith(std::string reason) { windowProblem_ = std::move(reason); }

  void consolePrint(std::string_view line) override { console_.emplace_back(line); }
  void reportProblem(std::string_view line) override { problems_.emplace_back(line); }
  bool openScreen(int width, int height, int bitsPerPixel, std::string& whyNot) override;
  // For tests and tools that draw on a screen that always opens.
  void openScreen(int width, int height, int bitsPerPixel) {
    std::string unused;
    openScreen(width, height, bitsPerPixel, unused);
  }
  MouseReading getMouse() override;
  bool keyDown(int scanCode) override;
  std::vector<Shortcut> takeShortcuts() override { return std::exchange(shortcuts_, {}); }
  WheelSteps takeWheelSteps() override { return std::exchange(wheel_, {}); }
  void sleepMs(int ms) override { sleptMs_ += ms; }
  uint64_t nowMs() const override { return static_cast<uint64_t>(sleptMs_); }
  void present() override { ++presents_; }
  void endProgram(int status) override;
  bool running() const override { return !stopped_; }
  std::optional<int> terminationRequested() const override { return endSignal_; }
  // The keys of the polls taken so far; what the script types at the prompts stays.
  void dropTypedKeys() override { queue_.clear(); }

  const std::vector<std::string>& console() const { return console_; }
  // The lines given to reportProblem, in order.
  const std::vector<std::string>& problems() const { return problems_; }
  bool screenOpened() const { return screenOpened_; }
  int pollsTaken() const { return pollsTaken_; }
  long long sleptMs() const { return sleptMs_; }
  int presents() const { return presents_; }
  TypedKeyQueue& typedKeyQueue() { return queue_; }

 protected:
  int waitTypedKey() override;

 private:
  std::deque<ScriptedPoll> polls_;
  std::deque<int> promptKeys_;
  TypedKeyQueue queue_;
  ScriptedPoll current_;
  std::function<void(int)> pollHook_;
  std::vector<std::string> console_;
  std::vector<std::string> problems_;
  std::vector<Shortcut> shortcuts_;
  WheelSteps wheel_;
  std::string windowProblem_;
  std::optional<int> endSignal_;
  std::optional<int> promptSignal_;
  bool stopped_ = false;
  bool screenOpened_ = false;
  int pollsTaken_ = 0;
  long long sleptMs_ = 0;
  int presents_ = 0;
};

}  // namespace brimstack

#endif
