/*
 * Windows implementations of the file services; each path goes through LongPath into a wide string
 * before its system call. The folder queries share SystemFolder, which fills a string through
 * StringFromSystem and appends a backslash; listing and the file test use FindFirstFileW handles
 * owned by UniqueFind.
 */
#include <windows.h>

#include "platform/files.h"
#include "platform/long_path_win.h"
#include "platform/path_strings.h"
#include "platform/system_calls_win.h"
#include "platform/system_string_win.h"
#include "platform/text.h"
#include "platform/unique_handle_win.h"

namespace {

template <typename Fill>
std::string SystemFolder(Fill fill) {
  return AddTrailingBackslash(WideToUtf8(StringFromSystem(fill)));
}

}  // namespace

std::string ProgramPath() {
  // This call cuts the path short instead of telling the size it needs.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A length equal to the buffer size means the path was cut short, so the buffer doubles and
    // the call repeats: 260, then 520, 1040 and on, until the length fits below the size.
    if (length < path.size()) {
      path.resize(length);
      return WideToUtf8(path);
    }
    path.resize(path.size() * 2);
  }
}

std::string WindowsDir() {
  return SystemFolder([](wchar_t* b, DWORD n) { return GetWindowsDirectoryW(b, n); });
}

std::string SystemDir() {
  return SystemFolder([](wchar_t* b, DWORD n) { return GetSystemDirectoryW(b, n); });
}

std::string TempDir() {
  // GetTempPathW takes the length first, hence the swapped arguments in this lambda.
  return SystemFolder([](wchar_t* b, DWORD n) { return GetTempPathW(n, b); });
}

bool ListFilesWithSizes(const std::string& folder, const std::string& mask, std::vector<ListedFile>& list) {
  const std::string prefix = AddTrailingBackslash(folder);
  WIN32_FIND_DATAW match;
  UniqueFind search(win32::FindFirstFileW(LongPath(prefix + (mask.empty() ? "*.*" : mask)).c_str(), &match));
  // No match or a failed search returns false with nothing appended.
  if (!search) return false;
  do {
    // Folders, "." and ".." among them, are skipped, yet the result stays true.
    if (match.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    // The high half is shifted over the low one: high 1 and low 0 give 4294967296 bytes.
    const int64_t size = static_cast<int64_t>(uint64_t{match.nFileSizeHigh} << 32 | match.nFileSizeLow);
    list.push_back({prefix + WideToUtf8(match.cFileName), size});
  } while (FindNextFileW(search.get(), &match));
  return true;
}

bool FolderExists(const std::string& path) {
  const DWORD attributes = win32::GetFileAttributesW(LongPath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FileExistsAt(const std::string& path) {
  WIN32_FIND_DATAW match;
  UniqueFind search(win32::FindFirstFileW(LongPath(path).c_str(), &match));
  // Only the first match is looked at, so a path with wildcards answers for whichever entry comes
  // first.
  return search && !(match.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool MakeFolder(const std::string& path) { return win32::CreateDirectoryW(LongPath(path).c_str()); }

bool IsLink(const std::string& path) {
  const DWORD attributes = win32::GetFileAttributesW(LongPath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

bool RemoveFile(const std::string& path) {
  const std::wstring file = LongPath(path);
  if (win32::DeleteFileW(file.c_str())) return true;
  DWORD error = GetLastError();
  // Windows deletes no read-only file; one the program or the user made
  // read-only since it was installed goes all the same.
  const DWORD attributes = win32::GetFileAttributesW(file.c_str());
  // The attribute is cleared only for an access-denied failure on a read-only file.
  if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
      win32::SetFileAttributesW(file.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY)) {
    if (win32::DeleteFileW(file.c_str())) return true;
    error = GetLastError();
    // The second delete failed, so the file gets its read-only attribute back and stays as it was.
    win32::SetFileAttributesW(file.c_str(), attributes);
  }
  // A missing file or folder counts as removed; any other failure does not.
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool RemoveEmptyFolder(const std::string& path) {
  const std::wstring folder = LongPath(path);
  if (RemoveDirectoryW(folder.c_str())) return true;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

std::string FullPathOf(const std::string& path) { return WideToUtf8(FullPathW(Utf8ToWide(path))); }
