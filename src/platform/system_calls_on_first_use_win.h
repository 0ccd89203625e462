// The system calls of system_calls_win.h that go to DLLs only a few runs
// need (ole32, shell32, advapi32), loaded on first use from the system
// folder. Setup.exe makes them straight; the Windows tests' stand-in makes
// them too, after its own checks.
#pragma once

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include "platform/system_library_win.h"

namespace on_first_use {

inline HRESULT OleInitialize() {
  static const auto initialize = SystemFunction<HRESULT(WINAPI*)(LPVOID)>(L"ole32.dll", "OleInitialize");
  return initialize ? initialize(nullptr) : E_NOTIMPL;
}

inline void OleUninitialize() {
  static const auto uninitialize = SystemFunction<void(WINAPI*)()>(L"ole32.dll", "OleUninitialize");
  if (uninitialize) uninitialize();
}

inline LPITEMIDLIST SHBrowseForFolderW(BROWSEINFOW* info) {
  static const auto browse = Shell32<decltype(&::SHBrowseForFolderW)>("SHBrowseForFolderW");
  return browse ? browse(info) : nullptr;
}

inline HRESULT CoCreateInstance(REFCLSID type, DWORD context, REFIID iid, void** object) {
  static const auto create =
      SystemFunction<HRESULT(WINAPI*)(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*)>(L"ole32.dll", "CoCreateInstance");
  return create ? create(type, nullptr, context, iid, object) : E_NOTIMPL;
}

inline BOOL GetTokenInformation(TOKEN_INFORMATION_CLASS kind, void* information, DWORD size, DWORD* returned) {
  static const auto get = SystemFunction<decltype(&::GetTokenInformation)>(L"advapi32.dll", "GetTokenInformation");
  return get && get(GetCurrentProcessToken(), kind, information, size, returned);
}

inline LONG RegCreateKeyExW(HKEY root, const wchar_t* path, REGSAM access, HKEY* key) {
  static const auto create = SystemFunction<decltype(&::RegCreateKeyExW)>(L"advapi32.dll", "RegCreateKeyExW");
  return create ? create(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, key, nullptr)
                : ERROR_PROC_NOT_FOUND;
}

inline bool ShellExecuteW(const wchar_t* operation, const wchar_t* file, const wchar_t* parameters, int show) {
  static const auto execute = Shell32<decltype(&::ShellExecuteW)>("ShellExecuteW");
  // The shell answers with a number above 32 when it did as asked.
  return execute && reinterpret_cast<INT_PTR>(execute(nullptr, operation, file, parameters, L"", show)) > 32;
}

}  // namespace on_first_use
