#include "installer/installer_shell_win.h"

#include <windows.h>

#include "installer/run_command.h"
#include "pack/binding.h"
#include "platform/apps_and_features_win.h"
#include "platform/file_stream.h"
#include "platform/files.h"
#include "platform/long_path_win.h"
#include "platform/shell.h"
#include "platform/start_menu_win.h"
#include "platform/system_calls_win.h"
#include "platform/text.h"

namespace {

// As long as WinExec gives a started program to come up.
constexpr DWORD kIdleWait = 30000;

// Starts the program itself, with the process's current directory, and
// gives it a while to come up.
bool StartProgram(const std::string& path, const std::string& commandLine) {
  std::wstring arguments = Utf8ToWide(commandLine);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION started{};
  if (!win32::CreateProcessW(Utf8ToWide(path).c_str(), arguments.data(), nullptr, &startup, &started)) return false;
  WaitForInputIdle(started.hProcess, kIdleWait);
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  return true;
}

}  // namespace

void WindowsShell::OpenFolder(const std::string& folder) { ShellOpen(PathWithinMaxPath(folder), "", "open"); }

bool WindowsShell::SetCurrentFolder(const std::string& folder) {
  return win32::SetCurrentDirectoryW(Utf8ToWide(PathWithinMaxPath(folder)).c_str());
}

void WindowsShell::StartCommand(const std::string& commandLine, const std::string& installFolder) {
  // The program is named to the system by its full path: left to search
  // for it, the system would look beside the installer first.
  const auto program = FindRunProgram(commandLine, {installFolder, SystemDir(), WindowsDir()}, FileExistsAt);
  if (!program) return;
  // Past MAX_PATH, Windows starts a program by its short name only, and
  // the shell takes no other.
  const std::string shortPath = PathWithinMaxPath(program->path);
  // Not as administrator, where the user's own shell can start it.
  if (RunsElevated() && StartThroughDesktopShell(shortPath, program->arguments, PathWithinMaxPath(installFolder))) {
    return;
  }
  if (!StartProgram(program->path, commandLine) && shortPath != program->path) StartProgram(shortPath, commandLine);
}

std::string WindowsShell::UninstallerProgram() {
  return ::UninstallerProgram(*OpenFileForReading(ProgramPath(), FileSharing::ReadWrite));
}

void WindowsShell::AddStartMenuShortcut(const StartMenuShortcut& shortcut) { ::AddStartMenuShortcut(shortcut); }

void WindowsShell::RegisterInstalledProgram(const InstalledProgram& program) { ::RegisterInstalledProgram(program); }
