/*
 * Always writes into a temporary file that mkstemp creates in the destination's folder, then
 * renames it over the destination in Commit; the Destination hint and whileWaiting go unused here.
 * The destructor unlinks the temporary file unless Commit has released the handle.
 */
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <utility>

#include "platform/failure.h"
#include "platform/file_writer.h"
#include "platform/host_path_posix.h"
#include "platform/path_strings.h"

struct ReplacingFileWriter::Handle {
  int fd;
};

ReplacingFileWriter::ReplacingFileWriter(const std::string& destination, Destination) : destination_(destination) {
  // mkstemp replaces the six X with a unique name and creates that file, leaving its host path in
  // pattern.
  std::string pattern = HostPath(DirectoryPart(destination)) + "stpXXXXXX";
  const int fd = mkstemp(pattern.data());
  if (fd < 0) throw CannotCreateFile(destination, "mkstemp", errno);
  temporary_ = pattern;
  file_ = std::make_unique<Handle>(Handle{fd});
}

ReplacingFileWriter::~ReplacingFileWriter() {
  if (file_) {
    if (file_->fd >= 0) close(file_->fd);
    unlink(temporary_.c_str());
  }
}

void ReplacingFileWriter::Write(const char* bytes, size_t count) {
  while (count > 0) {
    const ssize_t written = write(file_->fd, bytes, count);
    if (written <= 0) throw StreamWriteError();
    bytes += written;
    count -= static_cast<size_t>(written);
  }
}

void ReplacingFileWriter::Close() {
  // std::exchange sets fd to -1 before close, so a second Close or the destructor never closes it
  // again, even after a failed close.
  if (file_->fd >= 0 && close(std::exchange(file_->fd, -1)) != 0) throw StreamWriteError();
}

void ReplacingFileWriter::Commit(const std::function<void()>&) {
  Close();
  // With file_ reset the destructor no longer unlinks, so a failed rename unlinks the temporary
  // file here itself.
  file_.reset();
  if (rename(temporary_.c_str(), HostPath(destination_).c_str()) != 0) {
    const int error = errno;
    unlink(temporary_.c_str());
    throw CannotCreateFile(destination_, "rename", error);
  }
}
