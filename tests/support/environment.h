// Setting and clearing environment variables in a test, through the platform's own call (POSIX's
// setenv, the C runtime's _putenv_s on Windows); each takes effect for this process and the
// programs it starts.
#ifndef BRIMSTACK_TEST_SUPPORT_ENVIRONMENT_H
#define BRIMSTACK_TEST_SUPPORT_ENVIRONMENT_H

#include <string>

namespace brimstack {

void setEnvironment(const std::string& name, const std::string& value);
void unsetEnvironment(const std::string& name);

// The variable that names the user's folder for the state programs keep, where the editor keeps
// its recoveries: XDG_STATE_HOME on POSIX systems, LOCALAPPDATA on Windows.
const char* stateFolderVariable();
// The one that names the user's folder for settings: XDG_CONFIG_HOME, or APPDATA on Windows.
const char* configFolderVariable();

}  // namespace brimstack

#endif
