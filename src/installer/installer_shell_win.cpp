#include "installer/installer_shell_win.h"

#include <windows.h>

#include "platform/shell.h"

void WindowsShell::OpenFolder(const std::string& folder) { ShellOpen(folder, "", "open"); }

bool WindowsShell::SetCurrentFolder(const std::string& folder) { return SetCurrentDirectoryA(folder.c_str()); }

void WindowsShell::StartCommand(const std::string& commandLine) { WinExec(commandLine.c_str(), SW_SHOWNORMAL); }
