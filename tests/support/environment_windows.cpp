// Environment variables in tests, on Windows: the C runtime's _putenv_s, which also sets the
// process's own environment block, so getenv and the Windows calls see the same values.
#include <cstdlib>

#include "support/environment.h"

namespace brimstack {

void setEnvironment(const std::string& name, const std::string& value) {
  ::_putenv_s(name.c_str(), value.c_str());
}

// An empty value removes the variable.
void unsetEnvironment(const std::string& name) { ::_putenv_s(name.c_str(), ""); }

const char* stateFolderVariable() { return "LOCALAPPDATA"; }

const char* configFolderVariable() { return "APPDATA"; }

}  // namespace brimstack
