// What the whole-run tests of kept work share: the cell they paint, the quiet spell after which
// the editor keeps the work, the shortcut polls that drive it and the notice row it answers on.
#ifndef BRIMSTACK_TEST_SUPPORT_KEPT_WORK_SESSION_H
#define BRIMSTACK_TEST_SUPPORT_KEPT_WORK_SESSION_H

#include <string>
#include <string_view>

#include "editor/status_panel.h"
#include "editor/unsaved_work.h"
#include "platform/headless/headless_platform.h"
#include "platform/platform.h"
#include "support/editor_session.h"
#include "support/kept_work.h"

namespace brimstack::kept_session {

constexpr int kPaintX = mapCellX(2);
constexpr int kPaintY = mapCellY(2);
// Polls of 30 ms that make the quiet spell, and one more.
constexpr int kQuietPolls = static_cast<int>(kQuietMsBeforeKeeping / 30) + 1;

// The working folder as the recovery store names it (links resolved).
inline std::string working() { return realFolder(); }

// A poll with the pointer away from every panel and this shortcut pressed.
inline ScriptedPoll withShortcut(Shortcut shortcut) {
  ScriptedPoll poll;
  poll.mouse = MouseReading{380, 560, 0, 0};
  poll.shortcuts = {shortcut};
  return poll;
}

// A notice row as the screen shows it: the text padded with spaces to the row's width.
inline std::string noticeRow(std::string_view text) {
  return std::string(text) + std::string(kNoticeColumns - text.size(), ' ');
}

}  // namespace brimstack::kept_session

#endif
