// The desktop actions that follow an installation.
#pragma once

#include <string>

class InstallerShell {
 public:
  virtual ~InstallerShell() = default;
  // Shows the folder in the desktop shell.
  virtual void OpenFolder(const std::string& folder) = 0;
  // Makes the folder the process's current directory; false on failure.
  virtual bool SetCurrentFolder(const std::string& folder) = 0;
  // Starts a command line, shown normally, and gives the program a while to
  // come up. The program is the installed one (see run_command.h), looked
  // up first in `installFolder`, a full path ending with '\\'. Its result
  // is ignored.
  virtual void StartCommand(const std::string& commandLine, const std::string& installFolder) = 0;
};
