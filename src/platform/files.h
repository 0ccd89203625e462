// The program's folders and the file system: listing, existence tests and
// folder creation. Paths are UTF-8; folders returned end with '\'.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Full path of the running program file.
std::string ProgramPath();
// The folder of the running program file.
std::string ProgramDir();
std::string WindowsDir();
std::string SystemDir();
std::string TempDir();

struct ListedFile {
  std::string path;  // full
  int64_t size;
};

// Appends the full path of every file (not folder) in `folder` matching
// `mask` ("*.*" when empty), in the file system's order. False when the
// search finds nothing at all.
bool ListFiles(const std::string& folder, const std::string& mask, std::vector<std::string>& list);
// The same, with each file's size as the listing gives it.
bool ListFilesWithSizes(const std::string& folder, const std::string& mask, std::vector<ListedFile>& list);

bool FolderExists(const std::string& path);
// True when the first match for `path` exists and is not a folder.
bool FileExistsAt(const std::string& path);

// Creates the folder and all missing parents. A drive root counts as
// present. Fails with "Unable to create directory" for an empty path or a
// relative one whose first folder is missing. Adds the folders it made to
// `made`, if given, parents first, without a trailing '\'.
bool CreateFolderPath(const std::string& path, std::vector<std::string>* made = nullptr);

// Creates one folder whose parent exists; true on success.
bool MakeFolder(const std::string& path);

// Whether the path is a symbolic link or a junction (on Windows any
// reparse point): a removal never goes through one, nor removes one.
bool IsLink(const std::string& path);
// Removes a file, a read-only one too; true when none is there afterwards.
bool RemoveFile(const std::string& path);
// Removes a folder when it is empty; true when none is there afterwards.
bool RemoveEmptyFolder(const std::string& path);

// The full path the system makes of a path, without looking at the disk:
// "." steps vanish, ".." steps go up (never above the drive), '/' is read
// as '\'.
std::string FullPathOf(const std::string& path);
