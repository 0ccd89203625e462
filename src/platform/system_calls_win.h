// The system calls in which Windows is stricter than Wine, and through
// which the program's files, folders and processes reach the system:
// replacing an open or read-only file, paths past MAX_PATH, a close that
// reports a failed write, a read of locked bytes, the shell without COM.
//
// Setup.exe links them straight to the system (system_calls_win.cpp).
// The Windows tests link a stand-in that makes the same calls and then
// refuses as Windows would where Wine lets them through
// (tests/support/windows_rules_win.cpp), so that what passes under Wine
// also holds there. The names and arguments are the system's own.
#pragma once

#include <windows.h>

#include <shlobj.h>

namespace win32 {

HANDLE CreateFileW(const wchar_t* path, DWORD access, DWORD share, DWORD disposition, DWORD flags);
BOOL CloseHandle(HANDLE handle);
// Windows refuses a read over bytes that another handle has locked
// (ERROR_LOCK_VIOLATION); Wine reads them.
BOOL ReadFile(HANDLE file, void* buffer, DWORD count, DWORD* read);
BOOL MoveFileExW(const wchar_t* from, const wchar_t* to, DWORD flags);
BOOL DeleteFileW(const wchar_t* path);
DWORD GetFileAttributesW(const wchar_t* path);
BOOL SetFileAttributesW(const wchar_t* path, DWORD attributes);
BOOL CreateDirectoryW(const wchar_t* path);
HANDLE FindFirstFileW(const wchar_t* pattern, WIN32_FIND_DATAW* match);
BOOL SetCurrentDirectoryW(const wchar_t* path);
BOOL CreateProcessW(const wchar_t* program, wchar_t* commandLine, const wchar_t* currentFolder,
                    const STARTUPINFOW* startup, PROCESS_INFORMATION* started);
// Through ole32 and shell32, which are loaded on first use. The shell's
// answer is false when it refuses or is not there.
HRESULT OleInitialize();
void OleUninitialize();
// The shell's folder picker; none when it is cancelled or not there.
LPITEMIDLIST SHBrowseForFolderW(BROWSEINFOW* info);
// The desktop shell's window; none where no shell runs (Wine has none).
HWND GetShellWindow();
HRESULT CoCreateInstance(REFCLSID type, DWORD context, REFIID iid, void** object);
// Of this process's token. Wine calls every process elevated.
BOOL GetTokenInformation(TOKEN_INFORMATION_CLASS kind, void* information, DWORD size, DWORD* returned);
// Windows lets only an elevated process write below HKEY_LOCAL_MACHINE;
// Wine lets every process. The registry's answer, ERROR_SUCCESS or an
// error code.
LONG RegCreateKeyExW(HKEY root, const wchar_t* path, REGSAM access, HKEY* key);
bool ShellExecuteW(const wchar_t* operation, const wchar_t* file, const wchar_t* parameters, int show);

}  // namespace win32
