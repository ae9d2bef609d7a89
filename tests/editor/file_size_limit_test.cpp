// F5 under a file-size limit (ulimit -f), in a child process of its own: the save fails with
// "file too large" and is told as any failed save is, the old file stays whole, and editing goes
// on, where SIGXFSZ would otherwise have ended the editor.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "editor/status_panel.h"
#include "files/file_io.h"
#include "platform/key_codes.h"
#include "support/editor_session.h"
#include "support/screen_text.h"

namespace brimstack {
namespace {

using FileSizeLimitTest = EditorSessionTest;

constexpr int kPaintX = mapCellX(2);
constexpr int kPaintY = mapCellY(2);
constexpr int kLaterX = mapCellX(4);
constexpr int kLaterY = mapCellY(4);

TEST_F(FileSizeLimitTest, SavePastTheLimitIsToldAndEditingGoesOn) {
  writeLevel("1", 20, 15, 5);  // 1,208 bytes
  const std::vector<uint8_t> old = readFile("LEVEL01.RVL");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // As the editor starts from a shell that set the limit: SIGXFSZ at the system's default, which
    // ends the process, until the editor's own set-up ignores it.
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 1024;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ignoreFileSizeSignal();

    Session session;
    session.platform.typeAtPrompt("1\r");
    session.platform.addPoll(at(kPaintX, kPaintY, kLeftButton));
    session.platform.addPolls(holding({scan::F5}), 2);  // held: told once
    session.platform.addPoll(at(kLaterX, kLaterY, kLeftButton));
    session.platform.addPoll(holding({}));
    runEditor(session.platform, *session.state, *session.grid, *session.atlas);
    const std::string line = "cannot save LEVEL01.RVL: file too large";
    EXPECT_EQ(session.platform.problems(), std::vector<std::string>{line});
    EXPECT_EQ(textAt(session.platform.screen(), kSaveProblemRow, 1, kNoticeColumns),
              line + std::string(kNoticeColumns - line.size(), ' '));
    EXPECT_EQ(session.platform.pollsTaken(), 5);
    EXPECT_NE(session.grid->tilePlane[4][4], 5);  // painted after the failed save
    ::_exit(HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's checks failed (above)";
  EXPECT_EQ(readFile("LEVEL01.RVL"), old);
  EXPECT_EQ(entries(), (std::vector<std::string>{"BKResources", "LEVEL01.RVL"}));
}

}  // namespace
}  // namespace brimstack
