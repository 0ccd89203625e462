#include "uninstaller/removal.h"

#include <algorithm>

#include "platform/files.h"

namespace {

// Whether the name, or a folder on its way below the target, is a link.
bool ThroughLink(const std::string& target, const std::string& name) {
  for (size_t end = name.find('\\'); end != std::string::npos; end = name.find('\\', end + 1)) {
    if (IsLink(target + name.substr(0, end))) return true;
  }
  return IsLink(target + name);
}

}  // namespace

RemovalResult RemoveRecorded(const std::string& target, const InstallRecord& record,
                             const std::function<void(size_t done)>& progress) {
  RemovalResult result;
  size_t done = 0;
  for (const std::string& file : record.files) {
    if (!ThroughLink(target, file) && !RemoveFile(target + file)) result.notRemoved.push_back(file);
    progress(++done);
  }
  // Deepest first: a folder's name sorts after its parent's, so in reverse
  // order its own folders come before it.
  std::vector<std::string> folders = record.folders;
  std::sort(folders.begin(), folders.end(), [](const std::string& a, const std::string& b) { return a > b; });
  for (const std::string& folder : folders) {
    if (ThroughLink(target, folder) || !RemoveEmptyFolder(target + folder)) result.foldersLeft.push_back(folder);
  }
  return result;
}
