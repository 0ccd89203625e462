#include <windows.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <utility>

#include "platform/failure.h"
#include "platform/file_writer.h"
#include "platform/long_path_win.h"
#include "platform/path_strings.h"
#include "platform/system_calls_win.h"
#include "platform/unique_handle_win.h"

struct ReplacingFileWriter::Handle {
  UniqueFile file;
};

namespace {

HANDLE CreateNew(const std::string& path) {
  return win32::CreateFileW(LongPath(path).c_str(), GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_NORMAL);
}

// Virus scanners, the search indexer, backup and sync agents open a file
// for a moment right after it changes, and while they hold the destination
// or our temporary file Windows refuses the rename with one of these.
bool HeldByAnotherProgram(DWORD error) {
  switch (error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_ACCESS_DENIED:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
    case ERROR_DELETE_PENDING:
      return true;
    default:
      return false;
  }
}

// How long a held file is waited for in all, and the pauses between
// attempts: short at first, since most holders let go within tens of
// milliseconds.
constexpr DWORD kHeldFileBudgetMs = 2000;
constexpr DWORD kFirstPauseMs = 15;
constexpr DWORD kLongestPauseMs = 500;
// While it waits, the caller's `whileWaiting` runs at least this often.
constexpr DWORD kWaitSliceMs = 10;

void Pause(DWORD milliseconds, const std::function<void()>& whileWaiting) {
  for (const DWORD start = GetTickCount(); GetTickCount() - start < milliseconds;) {
    if (whileWaiting) whileWaiting();
    Sleep(std::min<DWORD>(kWaitSliceMs, milliseconds - (GetTickCount() - start)));
  }
}

// Temporary files are named from the process's id and a number that no
// other writer of this process takes, so that the writer threads never try
// one name; a name an earlier run left with the same id is stepped over.
std::atomic<unsigned> g_nextTemporaryNumber{0};
constexpr int kTemporaryNameAttempts = 64;

// Moves `from` over `to`, waiting for a destination or temporary file that
// another program holds. Windows refuses the rename while any other handle
// is open on either, even one that shares delete. ReplaceFileW would get
// past a holder that shares delete, but when it fails half-way the old
// file is gone (ERROR_UNABLE_TO_MOVE_REPLACEMENT), and Wine's leaves a
// stray rfe*.tmp beside the file at each failed attempt and replaces a
// folder as readily as a file: the holders let go within the wait anyway.
//
// A read-only destination is replaced like any other file, since the user
// asked to install (Windows refuses to rename over it; Wine does not); the
// new file keeps its own attributes, so it is never read-only. Should the
// replace fail after all, the old file gets its attribute back.
//
// Returns the rename's last error, ERROR_SUCCESS once it is done.
DWORD Replace(const std::wstring& from, const std::wstring& to, const std::function<void()>& whileWaiting) {
  DWORD attributes = INVALID_FILE_ATTRIBUTES;
  bool madeWritable = false;
  DWORD waited = 0;
  DWORD error = ERROR_SUCCESS;
  for (DWORD pause = kFirstPauseMs;; pause = std::min(2 * pause, kLongestPauseMs)) {
    if (win32::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return ERROR_SUCCESS;
    error = GetLastError();
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      attributes = win32::GetFileAttributesW(to.c_str());
      // A folder is never replaced, and nobody holds it for a moment.
      if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return error;
      if ((attributes & FILE_ATTRIBUTE_READONLY) &&
          (madeWritable = win32::SetFileAttributesW(to.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY))) {
        continue;
      }
    }
    if (!HeldByAnotherProgram(error) || waited >= kHeldFileBudgetMs) break;
    Pause(pause, whileWaiting);
    waited += pause;
  }
  if (madeWritable) win32::SetFileAttributesW(to.c_str(), attributes);
  return error;
}

}  // namespace

ReplacingFileWriter::ReplacingFileWriter(const std::string& destination, Destination known)
    : destination_(destination) {
  // A new file is written in place: there is nothing to protect, and a
  // failure removes it again. Renaming costs as much as writing a small file.
  const HANDLE made = known != Destination::Unknown ? INVALID_HANDLE_VALUE : CreateNew(destination);
  DWORD error = made != INVALID_HANDLE_VALUE ? ERROR_SUCCESS : GetLastError();
  UniqueFile file(made);
  if (file) {
    temporary_ = destination;
  } else if (known != Destination::Unknown || error == ERROR_FILE_EXISTS) {
    // An existing file is replaced only once its successor is complete. The
    // temporary file lies beside it, so the final move is a rename.
    const std::string prefix = DirectoryPart(destination) + "~stp" + std::to_string(GetCurrentProcessId()) + "-";
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
      temporary_ = prefix + std::to_string(g_nextTemporaryNumber++) + ".tmp";
      const HANDLE beside = CreateNew(temporary_);
      error = beside != INVALID_HANDLE_VALUE ? ERROR_SUCCESS : GetLastError();
      file.reset(beside);
      if (error != ERROR_FILE_EXISTS) break;
    }
  }
  if (!file) throw CannotCreateFile(destination, "CreateFileW", error);
  file_ = std::make_unique<Handle>(Handle{std::move(file)});
}

ReplacingFileWriter::~ReplacingFileWriter() {
  if (file_) {
    file_.reset();
    win32::DeleteFileW(LongPath(temporary_).c_str());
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

// On a network share a write the system held back fails only here: the
// file is then incomplete and must never be committed.
void ReplacingFileWriter::Close() {
  if (file_->file && !win32::CloseHandle(file_->file.release())) throw StreamWriteError();
}

void ReplacingFileWriter::Commit(const std::function<void()>& whileWaiting) {
  Close();
  if (temporary_ != destination_) {
    if (const DWORD error = Replace(LongPath(temporary_), LongPath(destination_), whileWaiting)) {
      throw CannotCreateFile(destination_, "MoveFileExW", error);
    }
  }
  file_.reset();
}
