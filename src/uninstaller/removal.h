// Removing what an installation wrote, as its install record lists it:
// nothing else, and nothing reached through a link. A user's own files in
// the target folder stay, and so do the folders that hold them.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "pack/install_record.h"

struct RemovalResult {
  std::vector<std::string> notRemoved;   // listed files the system would not remove (held), as listed
  std::vector<std::string> foldersLeft;  // listed folders still there (not empty, or links), as listed
};

// Removes the record's files below `target` (a full path ending with '\'),
// then its folders, deepest first, each once it is empty. A file or folder
// that is, or lies below, a symbolic link or junction inside the target is
// left alone: the record names what the installer wrote, and whatever
// now stands behind a link is someone else's. `progress` hears how many
// of the files are done, after each.
RemovalResult RemoveRecorded(const std::string& target, const InstallRecord& record,
                             const std::function<void(size_t done)>& progress);
