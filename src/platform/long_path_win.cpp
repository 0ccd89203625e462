#include "platform/long_path_win.h"

#include <windows.h>

#include "platform/text.h"

std::wstring FullPathW(const std::wstring& path) {
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) return {};
    if (length < full.size()) {
      full.resize(length);
      return full;
    }
    full.resize(length);
  }
}

std::wstring LongPath(std::string_view path) {
  if (path.empty()) return {};
  const std::wstring wide = Utf8ToWide(path);
  if (wide.starts_with(L"\\\\?\\") || wide.starts_with(L"\\\\.\\")) return wide;
  const std::wstring full = FullPathW(wide);
  if (full.empty()) return wide;
  if (full.starts_with(L"\\\\.\\")) return full;  // a device the plain path named
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  if (full.size() >= 2 && full[1] == L':') return L"\\\\?\\" + full;
  return full;
}
