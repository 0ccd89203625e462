#include "platform/long_path_win.h"

#include <windows.h>

#include "platform/system_string_win.h"
#include "platform/text.h"

std::wstring FullPathW(const std::wstring& path) {
  return StringFromSystem([&](wchar_t* b, DWORD n) { return GetFullPathNameW(path.c_str(), n, b, nullptr); });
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

// The current directory is the strictest: with its trailing backslash and
// the terminating zero it must fit MAX_PATH.
constexpr size_t kPlainPathLimit = MAX_PATH - 2;

std::string PathWithinMaxPath(const std::string& path) {
  if (Utf8ToWide(path).size() <= kPlainPathLimit) return path;
  const std::wstring shortForm =
      StringFromSystem([&](wchar_t* b, DWORD n) { return GetShortPathNameW(LongPath(path).c_str(), b, n); });
  // The short form keeps the \\?\ prefix of the long one it was made from.
  const std::wstring plain = shortForm.starts_with(L"\\\\?\\UNC\\") ? L"\\\\" + shortForm.substr(8)
                             : shortForm.starts_with(L"\\\\?\\")    ? shortForm.substr(4)
                                                                    : shortForm;
  return !plain.empty() && plain.size() <= kPlainPathLimit ? WideToUtf8(plain) : path;
}
