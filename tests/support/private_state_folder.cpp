// Linked into every test program: before any test runs, the user's state folder (XDG_STATE_HOME,
// or LOCALAPPDATA on Windows) and settings folder (XDG_CONFIG_HOME, or APPDATA) are folders of
// the program's own, so that no editor or tool the tests run can keep a recovery among the
// user's files or start with the user's settings, whatever a fixture forgets. The folder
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
    std::filesystem::create_directory(path_ / "config");
    brimstack::setEnvironment(brimstack::configFolderVariable(), (path_ / "config").string());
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
