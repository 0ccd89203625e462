#include <windows.h>

#include "platform/files.h"
#include "platform/path_strings.h"
#include "platform/unique_handle_win.h"

namespace {

// The system calls below write into a buffer of MAX_PATH bytes.
template <typename Call>
std::string SystemFolder(Call call) {
  char buffer[MAX_PATH] = {};
  call(buffer, static_cast<UINT>(sizeof buffer));
  return AddTrailingBackslash(buffer);
}

}  // namespace

std::string ProgramPath() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

std::string WindowsDir() {
  return SystemFolder([](char* b, UINT n) { GetWindowsDirectoryA(b, n); });
}

std::string SystemDir() {
  return SystemFolder([](char* b, UINT n) { GetSystemDirectoryA(b, n); });
}

std::string TempDir() {
  return SystemFolder([](char* b, UINT n) { GetTempPathA(n, b); });
}

bool ListFiles(const std::string& folder, const std::string& mask, std::vector<std::string>& list) {
  const std::string prefix = AddTrailingBackslash(folder);
  WIN32_FIND_DATAA match;
  UniqueFind search(FindFirstFileA((prefix + (mask.empty() ? "*.*" : mask)).c_str(), &match));
  if (!search) return false;
  do {
    if (!(match.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) list.push_back(prefix + match.cFileName);
  } while (FindNextFileA(search.get(), &match));
  return true;
}

bool FolderExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FileExistsAt(const std::string& path) {
  WIN32_FIND_DATAA match;
  UniqueFind search(FindFirstFileA(path.c_str(), &match));
  return search && !(match.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool MakeFolder(const std::string& path) { return CreateDirectoryA(path.c_str(), nullptr); }
