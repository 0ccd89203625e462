// The desktop actions through the shell and the system.
#pragma once

#include "installer/installer_shell.h"

// Windows implementation of InstallerShell: each override forwards to the platform layer, and
// StartCommand runs the installed program with its full path, going through the desktop shell when
// this process is elevated.
class WindowsShell final : public InstallerShell {
 public:
  void OpenFolder(const std::string& folder) override;
  bool SetCurrentFolder(const std::string& folder) override;
  void StartCommand(const std::string& commandLine, const std::string& installFolder) override;
  std::string UninstallerProgram() override;
  void AddStartMenuShortcut(const StartMenuShortcut& shortcut) override;
  void RegisterInstalledProgram(const InstalledProgram& program) override;
};
