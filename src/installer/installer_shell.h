// The desktop actions that follow an installation.
#pragma once

#include <string>

#include "platform/installed_program.h"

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

  // Registration, after the last file (installer/registration.h). The
  // uninstaller to write into the target folder, made of this program;
  // the Start menu's shortcut, replacing one of its name; the entry in
  // Apps & features, replacing the product's earlier one. Failures are
  // Failures, with the call and the system's reason.
  virtual std::string UninstallerProgram() = 0;
  virtual void AddStartMenuShortcut(const StartMenuShortcut& shortcut) = 0;
  virtual void RegisterInstalledProgram(const InstalledProgram& program) = 0;
};
