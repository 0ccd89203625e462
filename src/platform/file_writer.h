// Writes a file so that a failure never destroys what stood there before:
// the bytes go to a temporary file in the destination's folder, which
// replaces the destination only once it is complete. A new file is written
// in place. One writer is used by one thread at a time; writers on
// different threads may share a folder.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// What the caller knows of the destination before it is written.
enum class Destination {
  Unknown,
  // A file stands there (the caller listed its folder): it is replaced
  // through a temporary file at once, without first trying to create the
  // destination new. Under Wine each attempt is one more lookup of the
  // whole path in its server, which every thread waits on.
  Exists,
  // As Exists, and the file has the size of the bytes to be written: the
  // caller compares it with them first (platform/file_comparison.h), and
  // writes only when they differ.
  SameSize,
};

class ReplacingFileWriter {
 public:
  // Fails with "Cannot create file %s" (the destination's path).
  explicit ReplacingFileWriter(const std::string& destination, Destination known = Destination::Unknown);
  // Removes what it wrote (the temporary file, or the new file) unless the
  // write was committed.
  ~ReplacingFileWriter();
  ReplacingFileWriter(const ReplacingFileWriter&) = delete;
  ReplacingFileWriter& operator=(const ReplacingFileWriter&) = delete;

  // Fails with "Stream write error", also when fewer bytes were written.
  void Write(const char* bytes, size_t count);
  // Closes the file once it is complete; it stays uncommitted. Fails with
  // "Stream write error" when the system reports a failed write only now.
  void Close();
  // Moves the file into place, replacing the destination (closing it first
  // when still open). A destination that is read-only is replaced all the
  // same; one that another program holds is waited for, about two seconds
  // in all, calling `whileWaiting` every few milliseconds meanwhile. Fails
  // with "Cannot create file %s" when the destination cannot be replaced.
  void Commit(const std::function<void()>& whileWaiting = {});

 private:
  struct Handle;
  std::string destination_;
  std::string temporary_;
  std::unique_ptr<Handle> file_;
};

// Writes `content` as the whole of the file at `path`, through a
// ReplacingFileWriter: what stood there stays until the new file is
// complete. Fails as the writer does.
inline void WriteWholeFile(const std::string& path, std::string_view content) {
  ReplacingFileWriter file(path);
  file.Write(content.data(), content.size());
  file.Commit();
}
