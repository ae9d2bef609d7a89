// Environment variables in tests, on POSIX systems.
#include <cstdlib>

#include "support/environment.h"

namespace brimstack {

void setEnvironment(const std::string& name, const std::string& value) {
  ::setenv(name.c_str(), value.c_str(), 1);
}

void unsetEnvironment(const std::string& name) { ::unsetenv(name.c_str()); }

const char* stateFolderVariable() { return "XDG_STATE_HOME"; }

const char* configFolderVariable() { return "XDG_CONFIG_HOME"; }

}  // namespace brimstack
