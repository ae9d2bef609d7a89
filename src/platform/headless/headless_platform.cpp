// The headless backend: scripted polls and typing, recorded console and exit.
#include "platform/headless/headless_platform.h"

#include "platform/key_codes.h"

namespace brimstack {

void HeadlessPlatform::addPolls(const ScriptedPoll& poll, int count) {
  for (int i = 0; i < count; ++i) polls_.push_back(poll);
}

void HeadlessPlatform::typeAtPrompt(std::string_view text) {
  // As the window delivers text: one code per character, so "é" arrives as one unprintable key.
  for (const char c : text) {
    if (c == '\r' || c == '\n') {
      promptKeys_.push_back(typed::Enter);
    } else if (static_cast<unsigned char>(c) < 0x80) {
      promptKeys_.push_back(c);
    } else {
      for (const int code : typedCodesForText(std::string_view(&c, 1))) promptKeys_.push_back(code);
    }
  }
}

bool HeadlessPlatform::openScreen(int, int, int, std::string& whyNot) {
  if (!windowProblem_.empty()) {
    whyNot = windowProblem_;
    return false;
  }
  screen().reset();
  screenOpened_ = true;
  return true;
}

MouseReading HeadlessPlatform::getMouse() {
  if (pollHook_) pollHook_(pollsTaken_);
  if (stopped_ || polls_.empty()) {
    stopped_ = true;
    current_ = ScriptedPoll{};
    return current_.mouse;
  }
  current_ = polls_.front();
  polls_.pop_front();
  ++pollsTaken_;
  if (current_.endSignal != 0 && !endSignal_) endSignal_ = current_.endSignal;
  for (int code : current_.typedKeys) queue_.push(code);
  shortcuts_.insert(shortcuts_.end(), current_.shortcuts.begin(), current_.shortcuts.end());
  wheel_.dx += current_.wheel.dx;
  wheel_.dy += current_.wheel.dy;
  return current_.mouse;
}

bool HeadlessPlatform::keyDown(int scanCode) { return current_.heldKeys.count(scanCode) != 0; }

void HeadlessPlatform::endProgram(int status) {
  Platform::endProgram(status);
  stopped_ = true;
}

int HeadlessPlatform::waitTypedKey() {
  // Once the program is asked to end, no key it waits for matters any more.
  if (endSignal_) return -1;
  if (!queue_.empty()) return queue_.pop();
  if (!promptKeys_.empty()) {
    const int code = promptKeys_.front();
    promptKeys_.pop_front();
    return code;
  }
  if (promptSignal_) {
    endSignal_ = promptSignal_;
    return -1;
  }
  stopped_ = true;
  return -1;
}

}  // namespace brimstack
