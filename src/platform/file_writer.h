// Writes a file so that a failure never destroys what stood there before:
// the bytes go to a temporary file in the destination's folder, which
// replaces the destination only once it is complete.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

class ReplacingFileWriter {
 public:
  // Fails with "Cannot create file %s" (the destination's path).
  explicit ReplacingFileWriter(const std::string& destination);
  // Removes the temporary file unless the write was committed.
  ~ReplacingFileWriter();
  ReplacingFileWriter(const ReplacingFileWriter&) = delete;
  ReplacingFileWriter& operator=(const ReplacingFileWriter&) = delete;

  // Fails with "Stream write error", also when fewer bytes were written.
  void Write(const char* bytes, size_t count);
  // Moves the file into place, replacing the destination; fails with
  // "Cannot create file %s" when the destination cannot be replaced.
  void Commit();

 private:
  struct Handle;
  std::string destination_;
  std::string temporary_;
  std::unique_ptr<Handle> file_;
};
