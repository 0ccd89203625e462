#include "uninstaller/removal.h"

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
  // Deepest first: the record lists folders as they were made, each after
  // the one it was made in.
  for (auto folder = record.folders.rbegin(); folder != record.folders.rend(); ++folder) {
    if (ThroughLink(target, *folder) || !RemoveEmptyFolder(target + *folder)) {
      result.foldersLeft.insert(result.foldersLeft.begin(), *folder);
    }
  }
  return result;
}
