/*
 * Opens files for reading on Windows as ReadStream objects that own a UniqueFile handle.
 * OpenFileForReading turns FileSharing into share flags and asks for sequential scanning; a failed
 * CreateFileW throws CannotOpenFile.
 */
#include <windows.h>

#include <algorithm>

#include "platform/failure.h"
#include "platform/file_stream.h"
#include "platform/long_path_win.h"
#include "platform/system_calls_win.h"
#include "platform/unique_handle_win.h"

namespace {

class FileReadStream final : public ReadStream {
 public:
  explicit FileReadStream(UniqueFile file) : file_(std::move(file)) {}

  // A failed GetFileSizeEx leaves the size at 0.
  int64_t Size() const override {
    LARGE_INTEGER size{};
    GetFileSizeEx(file_.get(), &size);
    return size.QuadPart;
  }

  int64_t Position() const override {
    LARGE_INTEGER position{};
    SetFilePointerEx(file_.get(), LARGE_INTEGER{}, &position, FILE_CURRENT);
    return position.QuadPart;
  }

  void Seek(int64_t position) override {
    LARGE_INTEGER to;
    to.QuadPart = position;
    SetFilePointerEx(file_.get(), to, nullptr, FILE_BEGIN);
  }

  size_t Read(void* buffer, size_t count) override {
    size_t total = 0;
    while (total < count) {
      // ReadFile takes a DWORD count, so a request is split into chunks of at most 1 GiB: 3.5 GiB
      // becomes reads of 1, 1, 1 and 0.5 GiB. A zero-byte read marks end of file and ends the
      // loop, as a failure does.
      const DWORD chunk = static_cast<DWORD>(std::min<size_t>(count - total, 1u << 30));
      DWORD read = 0;
      if (!win32::ReadFile(file_.get(), static_cast<char*>(buffer) + total, chunk, &read) || read == 0) break;
      total += read;
    }
    return total;
  }

 private:
  UniqueFile file_;
};

}  // namespace

std::unique_ptr<ReadStream> OpenFileForReading(const std::string& path, FileSharing sharing) {
  DWORD share = 0;
  // Exclusive leaves share at 0; ReadWrite adds read and write sharing; Any adds delete sharing on
  // top, so others may rename or delete the file while it is open.
  if (sharing != FileSharing::Exclusive) share |= FILE_SHARE_READ | FILE_SHARE_WRITE;
  if (sharing == FileSharing::Any) share |= FILE_SHARE_DELETE;
  UniqueFile file(win32::CreateFileW(LongPath(path).c_str(), GENERIC_READ, share, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN));
  if (!file) throw CannotOpenFile(path);
  return std::make_unique<FileReadStream>(std::move(file));
}
