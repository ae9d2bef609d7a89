// Linked into every test program: before any test runs, the user's state folder (XDG_STATE_HOME,
// or LOCALAPPDATA on Windows) is a folder of the program's own, so that no editor or tool the
// tests run can keep a recovery among the user's files, whatever a fixture forgets. The folder
// goes when the program ends. (The tests' children end by _exit or a kill, so no child runs this
// destructor.)
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "support/environment.h"
#include "support/temporary_folder.h"

namespace {

class PrivateStateFolder {
 public:
  PrivateStateFolder() try : path_(brimstack::makeTemporaryFolder("brim-state")) {
    brimstack::setEnvironment(brimstack::stateFolderVariable(), path_.string());
  } catch (...) {
    std::abort();
  }
  ~PrivateStateFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  PrivateStateFolder(const PrivateStateFolder&) = delete;
  PrivateStateFolder& operator=(const PrivateStateFolder&) = delete;

 private:
  std::filesystem::path path_;
};

const PrivateStateFolder privateStateFolder;

}  // namespace
