// The system calls of system_calls_win.h as Setup.exe makes them: straight
// to the system.
#include "platform/system_calls_win.h"

#include <shellapi.h>

#include "platform/system_library_win.h"

namespace win32 {

HANDLE CreateFileW(const wchar_t* path, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
  return ::CreateFileW(path, access, share, nullptr, disposition, flags, nullptr);
}

BOOL CloseHandle(HANDLE handle) { return ::CloseHandle(handle); }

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

HRESULT OleInitialize() {
  static const auto initialize = SystemFunction<HRESULT(WINAPI*)(LPVOID)>(L"ole32.dll", "OleInitialize");
  return initialize ? initialize(nullptr) : E_NOTIMPL;
}

void OleUninitialize() {
  static const auto uninitialize = SystemFunction<void(WINAPI*)()>(L"ole32.dll", "OleUninitialize");
  if (uninitialize) uninitialize();
}

LPITEMIDLIST SHBrowseForFolderW(BROWSEINFOW* info) {
  static const auto browse = Shell32<decltype(&::SHBrowseForFolderW)>("SHBrowseForFolderW");
  return browse ? browse(info) : nullptr;
}

HWND GetShellWindow() { return ::GetShellWindow(); }

HRESULT CoCreateInstance(REFCLSID type, DWORD context, REFIID iid, void** object) {
  static const auto create =
      SystemFunction<HRESULT(WINAPI*)(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*)>(L"ole32.dll", "CoCreateInstance");
  return create ? create(type, nullptr, context, iid, object) : E_NOTIMPL;
}

BOOL GetTokenInformation(TOKEN_INFORMATION_CLASS kind, void* information, DWORD size, DWORD* returned) {
  static const auto get = SystemFunction<decltype(&::GetTokenInformation)>(L"advapi32.dll", "GetTokenInformation");
  return get && get(GetCurrentProcessToken(), kind, information, size, returned);
}

bool ShellExecuteW(const wchar_t* operation, const wchar_t* file, const wchar_t* parameters, int show) {
  static const auto execute = Shell32<decltype(&::ShellExecuteW)>("ShellExecuteW");
  // The shell answers with a number above 32 when it did as asked.
  return execute && reinterpret_cast<INT_PTR>(execute(nullptr, operation, file, parameters, L"", show)) > 32;
}

}  // namespace win32
