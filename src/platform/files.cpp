/*
 * Portable file helpers built on the per-platform primitives: the program's folder, a plain
 * listing taken from the sized one, and recursive folder creation.
 */
#include "platform/files.h"

#include "platform/failure.h"
#include "platform/path_strings.h"

std::string ProgramDir() { return DirectoryPart(ProgramPath()); }

bool ListFiles(const std::string& folder, const std::string& mask, std::vector<std::string>& list) {
  std::vector<ListedFile> found;
  const bool any = ListFilesWithSizes(folder, mask, found);
  for (ListedFile& file : found) list.push_back(std::move(file.path));
  return any;
}

bool CreateFolderPath(const std::string& path, std::vector<std::string>* made) {
  if (path.empty()) throw UnableToCreateDirectory();
  const std::string folder = RemoveTrailingBackslash(path);
  const std::string parent = DirectoryPart(folder);
  // "C:\" becomes "C:", shorter than 3, so a drive root counts as present. Parents are created
  // first through recursion, hence made lists them parents first.
  if (folder.size() < 3 || FolderExists(folder) || folder == parent) return true;
  if (!CreateFolderPath(parent, made) || !MakeFolder(folder)) return false;
  if (made) made->push_back(folder);
  return true;
}
