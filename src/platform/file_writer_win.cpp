#include <windows.h>

#include <algorithm>

#include "platform/failure.h"
#include "platform/file_writer.h"
#include "platform/path_strings.h"
#include "platform/unique_handle_win.h"

struct ReplacingFileWriter::Handle {
  UniqueFile file;
};

ReplacingFileWriter::ReplacingFileWriter(const std::string& destination) : destination_(destination) {
  char temporary[MAX_PATH] = {};
  // Creates a uniquely named empty file beside the destination, so that
  // the final move is a rename on the same volume.
  if (!GetTempFileNameA(DirectoryPart(destination).c_str(), "stp", 0, temporary)) throw CannotCreateFile(destination);
  temporary_ = temporary;
  UniqueFile file(CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    DeleteFileA(temporary);
    throw CannotCreateFile(destination);
  }
  file_ = std::make_unique<Handle>(Handle{std::move(file)});
}

ReplacingFileWriter::~ReplacingFileWriter() {
  if (file_) {
    file_.reset();
    DeleteFileA(temporary_.c_str());
  }
}

void ReplacingFileWriter::Write(const char* bytes, size_t count) {
  while (count > 0) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(count, 1u << 30));
    DWORD written = 0;
    // On a full disk WriteFile can report success with a short count.
    if (!WriteFile(file_->file.get(), bytes, chunk, &written, nullptr) || written != chunk) throw StreamWriteError();
    bytes += chunk;
    count -= chunk;
  }
}

void ReplacingFileWriter::Commit() {
  file_->file.reset();
  if (!MoveFileExA(temporary_.c_str(), destination_.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    throw CannotCreateFile(destination_);
  }
  file_.reset();
}

std::string FullPathOf(const std::string& path) {
  std::string full(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = GetFullPathNameA(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length < full.size()) {
      full.resize(length);
      return full;
    }
    full.resize(length);
  }
}
