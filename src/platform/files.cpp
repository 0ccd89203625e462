#include "platform/files.h"

#include "platform/failure.h"
#include "platform/path_strings.h"

std::string ProgramDir() { return DirectoryPart(ProgramPath()); }

bool CreateFolderPath(const std::string& path) {
  if (path.empty()) throw UnableToCreateDirectory();
  const std::string folder = RemoveTrailingBackslash(path);
  const std::string parent = DirectoryPart(folder);
  if (folder.size() < 3 || FolderExists(folder) || folder == parent) return true;
  return CreateFolderPath(parent) && MakeFolder(folder);
}
