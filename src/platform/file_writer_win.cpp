#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/failure.h"
#include "platform/file_writer.h"
#include "platform/long_path_win.h"
#include "platform/path_strings.h"
#include "platform/unique_handle_win.h"

struct ReplacingFileWriter::Handle {
  UniqueFile file;
};

namespace {

HANDLE CreateNew(const std::string& path) {
  return CreateFileW(LongPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

ReplacingFileWriter::ReplacingFileWriter(const std::string& destination) : destination_(destination) {
  // A new file is written in place: there is nothing to protect, and a
  // failure removes it again. Renaming costs as much as writing a small file.
  UniqueFile file(CreateNew(destination));
  if (file) {
    temporary_ = destination;
  } else if (GetLastError() == ERROR_FILE_EXISTS) {
    // An existing file is replaced only once its successor is complete. The
    // temporary file lies beside it, so the final move is a rename.
    const std::string folder = DirectoryPart(destination);
    for (unsigned attempt = GetTickCount(); !file && attempt != GetTickCount() - 100; ++attempt) {
      temporary_ = folder + "~stp" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(attempt) + ".tmp";
      file.reset(CreateNew(temporary_));
      if (!file && GetLastError() != ERROR_FILE_EXISTS) break;
    }
  }
  if (!file) throw CannotCreateFile(destination);
  file_ = std::make_unique<Handle>(Handle{std::move(file)});
}

ReplacingFileWriter::~ReplacingFileWriter() {
  if (file_) {
    file_.reset();
    DeleteFileW(LongPath(temporary_).c_str());
  }
}

// The bytes go to the system in pieces of 32 KiB. Under Wine each piece is
// one write() into Linux's page cache, which allocates folios as large as
// the piece. On a virtual machine that hands free memory back to its host
// in blocks of 2 MiB (free page reporting), large folios come mostly from
// such blocks and every page faults in anew; small ones come from the
// fragments the kernel still holds. 512 MiB written in pieces of 64 or
// 256 KiB took 1.7-2.3 s after a pause of 3 s, in pieces of 32 KiB
// 0.26-0.29 s.
constexpr size_t kWritePiece = 32 << 10;

void ReplacingFileWriter::Write(const char* bytes, size_t count) {
  while (count > 0) {
    const DWORD chunk = static_cast<DWORD>(std::min(count, kWritePiece));
    DWORD written = 0;
    // On a full disk WriteFile can report success with a short count.
    if (!WriteFile(file_->file.get(), bytes, chunk, &written, nullptr) || written != chunk) throw StreamWriteError();
    bytes += chunk;
    count -= chunk;
  }
}

void ReplacingFileWriter::Close() { file_->file.reset(); }

void ReplacingFileWriter::Commit() {
  Close();
  if (temporary_ != destination_ &&
      !MoveFileExW(LongPath(temporary_).c_str(), LongPath(destination_).c_str(), MOVEFILE_REPLACE_EXISTING)) {
    throw CannotCreateFile(destination_);
  }
  file_.reset();
}
