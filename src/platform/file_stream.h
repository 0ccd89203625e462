// Files on disk as streams.
#pragma once

#include <memory>
#include <string>

#include "platform/stream.h"

enum class FileSharing {
  Exclusive,  // the open fails while another process has the file open
  ReadWrite,  // others may read and write the file meanwhile
  Any,        // others may also rename or delete it meanwhile
};

// Opens an existing file for reading; fails with "Cannot open file %s".
std::unique_ptr<ReadStream> OpenFileForReading(const std::string& path, FileSharing sharing);
