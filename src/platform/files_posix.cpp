// Linux stand-ins for the file services that the portable core's tests use.
#include <errno.h>
#include <fnmatch.h>
#include <unistd.h>

#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <vector>

#include "platform/files.h"
#include "platform/host_path_posix.h"
#include "platform/path_strings.h"

std::string ProgramPath() {
  std::error_code error;
  return WindowsPath(std::filesystem::read_symlink("/proc/self/exe", error).string());
}

// Where Wine keeps them in a fresh prefix.
std::string WindowsDir() { return "C:\\windows\\"; }
std::string SystemDir() { return "C:\\windows\\system32\\"; }
std::string TempDir() { return AddTrailingBackslash(WindowsPath(std::filesystem::temp_directory_path().string())); }

bool ListFilesWithSizes(const std::string& folder, const std::string& mask, std::vector<ListedFile>& list) {
  const std::string prefix = AddTrailingBackslash(folder);
  // "*" rather than "*.*", since fnmatch would demand a literal dot; FNM_CASEFOLD matches names
  // regardless of case.
  const std::string pattern = mask.empty() ? "*" : mask;
  std::error_code error;
  bool found = false;
  // A folder that cannot be opened sets error and yields an empty range, so the result is false
  // with nothing appended.
  for (const auto& item : std::filesystem::directory_iterator(HostPath(prefix), error)) {
    const std::string name = item.path().filename().string();
    if (fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) != 0) continue;
    found = true;
    // found is set by matching folders too, so a match of folders alone returns true with nothing
    // added. A size that cannot be read comes back as the all-ones value, which the cast turns
    // into -1.
    if (!item.is_directory(error)) list.push_back({prefix + name, static_cast<int64_t>(item.file_size(error))});
  }
  return found;
}

bool FolderExists(const std::string& path) {
  struct stat info {};
  // stat follows symbolic links, so a link to a folder counts as a folder here; IsLink uses lstat
  // to see the link itself.
  return !path.empty() && stat(HostPath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool FileExistsAt(const std::string& path) {
  struct stat info {};
  return !path.empty() && stat(HostPath(path).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool MakeFolder(const std::string& path) { return mkdir(HostPath(path).c_str(), 0777) == 0; }

bool IsLink(const std::string& path) {
  struct stat info {};
  return lstat(HostPath(path).c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// ENOENT counts as success: no file stands there either way.
bool RemoveFile(const std::string& path) { return unlink(HostPath(path).c_str()) == 0 || errno == ENOENT; }

bool RemoveEmptyFolder(const std::string& path) { return rmdir(HostPath(path).c_str()) == 0 || errno == ENOENT; }

std::string FullPathOf(const std::string& path) {
  // As Windows does it: "." steps vanish and ".." steps go up, never above
  // the drive.
  const size_t rootLength = path.size() >= 3 && path[1] == ':' ? 3 : 0;
  std::vector<std::string> parts;
  std::string rest = path.substr(rootLength);
  for (char& c : rest) {
    if (c == '/') c = '\\';
  }
  while (!rest.empty()) {
    // Empty parts from doubled separators and "." parts are dropped, and ".." drops the last kept
    // part, none at the root. "C:\a\.\b\..\c" keeps a and c and gives "C:\a\c".
    const std::string part = SplitAtFirst(rest, "\\");
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
  }
  std::string full = path.substr(0, rootLength);
  // Parts are joined with '\' and no trailing separator is added.
  for (size_t i = 0; i < parts.size(); ++i) full += (i ? "\\" : "") + parts[i];
  return full;
}
