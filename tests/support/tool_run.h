// Running the built brimstack-level from a test, in the test's folder, through a POSIX shell: its
// status and what it printed on each stream. The tool inherits this process's environment, and
// with it the fixture's state folder for its recoveries. Needs BRIMSTACK_LEVEL_TOOL, the tool's
// path, from the build.
#ifndef BRIMSTACK_TEST_SUPPORT_TOOL_RUN_H
#define BRIMSTACK_TEST_SUPPORT_TOOL_RUN_H

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace brimstack {

struct ToolRun {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string readText(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// shell runs first in the same shell (to set limits, or the environment, for the tool).
inline ToolRun runTool(const std::vector<std::string>& args, const std::string& shell = "") {
  std::string command = shell + std::string("'") + BRIMSTACK_LEVEL_TOOL + "'";
  for (const std::string& arg : args) command += " '" + arg + "'";
  command += " > tool-out.txt 2> tool-err.txt";
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readText("tool-out.txt"),
          readText("tool-err.txt")};
}

}  // namespace brimstack

#endif
