// Linked into every test program: before any test runs, XDG_STATE_HOME points at a folder of the
// program's own, so that no editor or tool the tests run can keep a recovery among the user's
// files, whatever a fixture forgets. The folder goes when the program ends (only in the process
// that made it: a forked child must not take it away).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

class PrivateStateFolder {
 public:
  PrivateStateFolder() : owner_(::getpid()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "brim-state-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
    ::setenv("XDG_STATE_HOME", pattern.c_str(), 1);
  }
  ~PrivateStateFolder() {
    if (::getpid() != owner_) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  PrivateStateFolder(const PrivateStateFolder&) = delete;
  PrivateStateFolder& operator=(const PrivateStateFolder&) = delete;

 private:
  pid_t owner_;
  std::filesystem::path path_;
};

const PrivateStateFolder privateStateFolder;

}  // namespace
