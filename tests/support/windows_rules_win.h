// Windows' answers where Wine lets a call through, imposed on the program's
// own system calls (platform/system_calls_win.h) for the Windows tests. It
// is not a file system of its own: every call reaches the real one, and a
// refusal comes on top, as Windows would give it.
//
// Always, as Windows without long paths enabled system-wide and without
// Wine's leniency:
// - a file call refuses a path of MAX_PATH characters or more that is not
//   in the \\?\ form (ERROR_PATH_NOT_FOUND), a new folder already from 248;
// - the current directory refuses a path beyond MAX_PATH - 2 characters,
//   and a started program one of MAX_PATH or more, in any form
//   (ERROR_FILENAME_EXCED_RANGE); so does the shell for the file it opens;
// - a rename over a read-only file is refused (ERROR_ACCESS_DENIED), and
//   so is deleting one;
// - the shell refuses to act on a thread without COM, and its folder
//   picker on one without OLE.
//
// On demand: another program holds a file, or a close reports that the
// system could not write what it held back. And what Wine cannot give:
// a process that is not elevated (Wine's are), and a desktop shell whose
// automation objects start programs (Wine has none; the tests' own stands
// in, support/fake_desktop_shell_win.h). A test in the same process asks
// for them below; Setup.exe reads them from the environment variable
// SETUP_WINDOWS_RULES, rules separated by ';':
//   hold:NAME:3         three renames of or over NAME are refused, as
//                       while a scanner holds it, with or without sharing
//                       delete
//   hold:NAME:1000ms    renames are refused for a second from the first
//   failing-close:NAME  closing a file of that name written to fails
//   unreadable:NAME     opening NAME to read it is refused, as while a
//                       program holds it without read sharing
//   taken:NAME          creating a new file NAME is refused as if one of
//                       that name stood there (ERROR_FILE_EXISTS)
//   locked:NAME:OFFSET  another program has locked the bytes of NAME from
//                       OFFSET on: a read that reaches them is refused
//                       (ERROR_LOCK_VIOLATION), as Windows does and Wine
//                       does not
//   elevated:0          the process is not elevated (elevated:1: it is):
//                       it may not write below HKEY_LOCAL_MACHINE
//   desktop-shell:N     the tests' desktop shell, failing at step N of
//                       DesktopShellStep (0: at none)
//   log:PATH            every journal line is appended to PATH
// NAME is a file name without folder, matched without regard to case,
// where '*' stands for any run of characters (~stp*.tmp).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "support/fake_desktop_shell_win.h"

namespace windows_rules {

struct Hold {
  std::wstring name;
  int attempts = 0;        // refused renames, when no time is given
  DWORD milliseconds = 0;  // how long, from the first refusal
};

void HoldFile(const Hold& hold);
void FailCloseOf(const std::wstring& name);
void HoldWithoutReadSharing(const std::wstring& name);
void TakeName(const std::wstring& name);
void LockBytesFrom(const std::wstring& name, LONGLONG offset);
void SetElevated(bool elevated);
void ProvideDesktopShell(DesktopShellStep failing);
// Every refusal so far, one line each: the call and its path; every
// program the desktop shell was asked to start, as
// "IShellDispatch2::ShellExecute FILE|ARGUMENTS|FOLDER|OPERATION|SHOW";
// and every program started directly, as "started PATH", or
// "not started (error N) PATH".
std::vector<std::wstring> Journal();
// Forgets the holds, the failing closes and the refusals.
void Reset();

}  // namespace windows_rules
