#include <windows.h>

#include "platform/files.h"
#include "platform/long_path_win.h"
#include "platform/path_strings.h"
#include "platform/text.h"
#include "platform/unique_handle_win.h"

namespace {

// Calls that write a folder into a buffer and return the length it needs
// when the buffer is too small.
template <typename Call>
std::string SystemFolder(Call call) {
  std::wstring buffer(MAX_PATH + 1, L'\0');
  for (;;) {
    const UINT length = call(buffer.data(), static_cast<UINT>(buffer.size()));
    if (length < buffer.size()) {
      buffer.resize(length);
      return AddTrailingBackslash(WideToUtf8(buffer));
    }
    buffer.resize(length);
  }
}

}  // namespace

std::string ProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      return WideToUtf8(path);
    }
    path.resize(path.size() * 2);
  }
}

std::string WindowsDir() {
  return SystemFolder([](wchar_t* b, UINT n) { return GetWindowsDirectoryW(b, n); });
}

std::string SystemDir() {
  return SystemFolder([](wchar_t* b, UINT n) { return GetSystemDirectoryW(b, n); });
}

std::string TempDir() {
  return SystemFolder([](wchar_t* b, UINT n) { return static_cast<UINT>(GetTempPathW(n, b)); });
}

bool ListFiles(const std::string& folder, const std::string& mask, std::vector<std::string>& list) {
  const std::string prefix = AddTrailingBackslash(folder);
  WIN32_FIND_DATAW match;
  UniqueFind search(FindFirstFileW(LongPath(prefix + (mask.empty() ? "*.*" : mask)).c_str(), &match));
  if (!search) return false;
  do {
    if (!(match.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) list.push_back(prefix + WideToUtf8(match.cFileName));
  } while (FindNextFileW(search.get(), &match));
  return true;
}

bool FolderExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(LongPath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FileExistsAt(const std::string& path) {
  WIN32_FIND_DATAW match;
  UniqueFind search(FindFirstFileW(LongPath(path).c_str(), &match));
  return search && !(match.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool MakeFolder(const std::string& path) { return CreateDirectoryW(LongPath(path).c_str(), nullptr); }

std::string FullPathOf(const std::string& path) { return WideToUtf8(FullPathW(Utf8ToWide(path))); }
