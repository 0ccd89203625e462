// Reads a file that stands at a destination beside the bytes meant for
// it, piece by piece: an update leaves a file that already holds exactly
// its entry's bytes as it is, its times and attributes included, and needs
// no rename over it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/stream.h"

class FileComparison {
 public:
  // Opens the file for reading, sharing it with every other program.
  // One that cannot be opened (held without read sharing, no rights, gone)
  // differs from any bytes.
  explicit FileComparison(const std::string& path);

  // Whether the file's next bytes are these; false from the first
  // difference on.
  bool Next(std::string_view piece);
  // Whether the file held the pieces and nothing after them. Closes it, so
  // that it can be replaced.
  bool Finish();

 private:
  std::unique_ptr<ReadStream> file_;  // null once it differs
  std::string buffer_;
  int64_t compared_ = 0;  // bytes found equal so far
};

// Whether the file at `path` holds exactly `content`.
bool FileHolds(const std::string& path, std::string_view content);
