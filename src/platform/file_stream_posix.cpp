/*
 * Opens files for reading on POSIX hosts as ReadStream objects that own a file descriptor and
 * close it when destroyed. OpenFileForReading maps the program's path to a host path, refuses
 * folders and, for an exclusive open, takes a non-blocking advisory lock; each refusal throws
 * CannotOpenFile.
 */
#include <fcntl.h>
#include <unistd.h>

#include <sys/file.h>
#include <sys/stat.h>

#include "platform/failure.h"
#include "platform/file_stream.h"
#include "platform/host_path_posix.h"

namespace {

class FileReadStream final : public ReadStream {
 public:
  explicit FileReadStream(int fd) : fd_(fd) {}
  ~FileReadStream() override { close(fd_); }
  FileReadStream(const FileReadStream&) = delete;
  FileReadStream& operator=(const FileReadStream&) = delete;

  // A failed fstat reports a size of 0.
  int64_t Size() const override {
    struct stat info {};
    return fstat(fd_, &info) == 0 ? info.st_size : 0;
  }
  int64_t Position() const override { return lseek(fd_, 0, SEEK_CUR); }
  void Seek(int64_t position) override { lseek(fd_, position, SEEK_SET); }

  // Loops because read may return fewer bytes than asked; it stops at end of file (0) or an error
  // (-1), so a short total can mean either.
  size_t Read(void* buffer, size_t count) override {
    size_t total = 0;
    while (total < count) {
      const ssize_t got = read(fd_, static_cast<char*>(buffer) + total, count - total);
      if (got <= 0) break;
      total += static_cast<size_t>(got);
    }
    return total;
  }

 private:
  int fd_;
};

}  // namespace

std::unique_ptr<ReadStream> OpenFileForReading(const std::string& path, FileSharing sharing) {
  const int fd = open(HostPath(path).c_str(), O_RDONLY | O_CLOEXEC);
  struct stat info {};
  // A directory opens with O_RDONLY, so fstat is what rejects it; the descriptor is closed before
  // the throw so it never leaks.
  if (fd < 0 || fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    if (fd >= 0) close(fd);
    throw CannotOpenFile(path);
  }
  // Linux has no share modes; an exclusive open takes an advisory lock
  // instead, which is as close as it gets.
  if (sharing == FileSharing::Exclusive && flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    throw CannotOpenFile(path);
  }
  return std::make_unique<FileReadStream>(fd);
}
