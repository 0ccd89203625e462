// The system calls of system_calls_win.h as Setup.exe makes them: straight
// to the system.
#include "platform/system_calls_win.h"

#include "platform/system_calls_on_first_use_win.h"

namespace win32 {

HANDLE CreateFileW(const wchar_t* path, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
  return ::CreateFileW(path, access, share, nullptr, disposition, flags, nullptr);
}

BOOL CloseHandle(HANDLE handle) { return ::CloseHandle(handle); }
BOOL ReadFile(HANDLE file, void* buffer, DWORD count, DWORD* read) {
  return ::ReadFile(file, buffer, count, read, nullptr);
}

BOOL MoveFileExW(const wchar_t* from, const wchar_t* to, DWORD flags) { return ::MoveFileExW(from, to, flags); }

BOOL DeleteFileW(const wchar_t* path) { return ::DeleteFileW(path); }

DWORD GetFileAttributesW(const wchar_t* path) { return ::GetFileAttributesW(path); }

BOOL SetFileAttributesW(const wchar_t* path, DWORD attributes) { return ::SetFileAttributesW(path, attributes); }

BOOL CreateDirectoryW(const wchar_t* path) { return ::CreateDirectoryW(path, nullptr); }

HANDLE FindFirstFileW(const wchar_t* pattern, WIN32_FIND_DATAW* match) { return ::FindFirstFileW(pattern, match); }

BOOL SetCurrentDirectoryW(const wchar_t* path) { return ::SetCurrentDirectoryW(path); }

BOOL CreateProcessW(const wchar_t* program, wchar_t* commandLine, const wchar_t* currentFolder,
                    const STARTUPINFOW* startup, PROCESS_INFORMATION* started) {
  return ::CreateProcessW(program, commandLine, nullptr, nullptr, FALSE, 0, nullptr, currentFolder,
                          const_cast<STARTUPINFOW*>(startup), started);
}

HRESULT OleInitialize() { return on_first_use::OleInitialize(); }

void OleUninitialize() { on_first_use::OleUninitialize(); }

LPITEMIDLIST SHBrowseForFolderW(BROWSEINFOW* info) { return on_first_use::SHBrowseForFolderW(info); }

HWND GetShellWindow() { return ::GetShellWindow(); }

HRESULT CoCreateInstance(REFCLSID type, DWORD context, REFIID iid, void** object) {
  return on_first_use::CoCreateInstance(type, context, iid, object);
}

BOOL GetTokenInformation(TOKEN_INFORMATION_CLASS kind, void* information, DWORD size, DWORD* returned) {
  return on_first_use::GetTokenInformation(kind, information, size, returned);
}

LONG RegCreateKeyExW(HKEY root, const wchar_t* path, REGSAM access, HKEY* key) {
  return on_first_use::RegCreateKeyExW(root, path, access, key);
}

bool ShellExecuteW(const wchar_t* operation, const wchar_t* file, const wchar_t* parameters, int show) {
  return on_first_use::ShellExecuteW(operation, file, parameters, show);
}

}  // namespace win32
