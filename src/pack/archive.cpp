#include "pack/archive.h"

#include <algorithm>
#include <array>

#include "pack/format.h"
#include "platform/cp1251.h"
#include "platform/dialogs.h"
#include "platform/failure.h"
#include "platform/file_stream.h"
#include "platform/files.h"
#include "platform/path_strings.h"

TDatPack ArchiveState;

namespace {

constexpr wchar_t kBadSignature[] = L"Неверная сигнатура архива";
constexpr wchar_t kUnreadableArchive[] = L"Ошибка иницилизации архива";

enum class DirectoryError { None, BadSignature, Unreadable };

// Reads the directory through a block buffer: one system call per block
// instead of five per entry.
class DirectoryCursor {
 public:
  DirectoryCursor(ReadStream& stream, int64_t start) : stream_(stream), position_(start) { stream_.Seek(start); }

  bool Take(void* out, size_t count) {
    auto* bytes = static_cast<char*>(out);
    while (count > 0) {
      if (at_ == filled_) {
        filled_ = stream_.Read(buffer_.data(), buffer_.size());
        at_ = 0;
        if (filled_ == 0) return false;
      }
      const size_t n = std::min(count, filled_ - at_);
      std::copy_n(buffer_.data() + at_, n, bytes);
      at_ += n, bytes += n, count -= n, position_ += static_cast<int64_t>(n);
    }
    return true;
  }

  int64_t Position() const { return position_; }

 private:
  ReadStream& stream_;
  std::array<char, 64 * 1024> buffer_;
  size_t filled_ = 0;
  size_t at_ = 0;
  int64_t position_;
};

bool ReadEntry(DirectoryCursor& cursor, int64_t fileSize, TData& entry) {
  unsigned char fixed[format::kEntryFixedSize - 1];
  if (!cursor.Take(&entry.nameLength, 1)) return false;
  char name[format::kMaxNameLength];
  if (!cursor.Take(name, entry.nameLength) || !cursor.Take(fixed, sizeof fixed)) return false;
  entry.name = cp1251::ToUtf8(std::string_view(name, entry.nameLength));
  entry.size = format::ReadLittleEndian<int32_t>(fixed);
  entry.offset = format::ReadLittleEndian<int32_t>(fixed + 4);
  entry.flag = fixed[8];
  // Content is only ever delivered from inside the file.
  return entry.size >= 0 && entry.offset >= 0 && int64_t{entry.offset} + entry.size <= fileSize;
}

DirectoryError ReadDirectory(ReadStream& stream, TDatPack& state) {
  const int64_t fileSize = stream.Size();
  if (fileSize == 0) return DirectoryError::None;
  // A file too short for the header cannot carry the signature either.
  unsigned char header[format::kHeaderSize];
  stream.Seek(0);
  if (stream.Read(header, sizeof header) != sizeof header ||
      !std::equal(format::kSignature.begin(), format::kSignature.end(), header)) {
    return DirectoryError::BadSignature;
  }
  state.directoryOffset = format::ReadLittleEndian<int64_t>(header + 7);
  state.dataStart = format::kHeaderSize;

  // Only the low 32 bits count, as a signed position.
  const auto directoryStart = static_cast<int32_t>(static_cast<uint64_t>(state.directoryOffset) & 0xFFFFFFFFu);
  if (directoryStart < 0 || directoryStart >= fileSize) return DirectoryError::Unreadable;

  state.count = 0;
  DirectoryCursor cursor(stream, directoryStart);
  // No count and no terminator: entries run exactly to the end of the file,
  // and a non-empty file holds at least one.
  do {
    TData entry;
    if (!ReadEntry(cursor, fileSize, entry)) return DirectoryError::Unreadable;
    state.entries.push_back(std::move(entry));
    ++state.count;
  } while (cursor.Position() < fileSize);
  return DirectoryError::None;
}

}  // namespace

bool TData::Scrambled() const { return flag == format::kScrambledFlag; }

bool OpenArchive(const std::string& path) {
  ArchiveState.baseDirectory = ProgramDir();
  if (!FileExistsAt(path)) return false;
  try {
    return OpenArchiveFrom(path, OpenFileForReading(path, FileSharing::ReadWrite));
  } catch (const Failure&) {
    CloseArchive();
    ShowNotice(kUnreadableArchive);
    return false;
  }
}

bool OpenArchiveFrom(const std::string& path, std::unique_ptr<ReadStream> stream) {
  // Reopening the open file starts over rather than appending its
  // directory a second time.
  CloseArchive();
  ArchiveState.archivePath = path;
  if (const std::string folder = DirectoryPart(path); !folder.empty()) ArchiveState.baseDirectory = folder;
  ArchiveState.stream = std::move(stream);

  switch (ReadDirectory(*ArchiveState.stream, ArchiveState)) {
    case DirectoryError::None:
      return true;
    case DirectoryError::BadSignature:
      CloseArchive();
      ShowNotice(kBadSignature);
      return false;
    case DirectoryError::Unreadable:
      break;
  }
  CloseArchive();
  ShowNotice(kUnreadableArchive);
  return false;
}

void CloseArchive() {
  ArchiveState.entries.clear();
  ArchiveState.stream.reset();
  ArchiveState.count = 0;
  ArchiveState.archivePath.clear();
}

const TData& EntryAt(int position) {
  if (position < 0 || position >= ArchiveState.count) {
    throw Failure("List index out of bounds (" + std::to_string(position) + ")");
  }
  return ArchiveState.entries[static_cast<size_t>(position)];
}

int FindEntry(std::string_view name) {
  const std::string wanted = cp1251::LowerCase(name);
  for (int i = ArchiveState.count - 1; i >= 0; --i) {
    if (ArchiveState.entries[static_cast<size_t>(i)].name == wanted) return i;
  }
  return -1;
}

void ExtractEntry(MemoryStream& destination, int position) {
  if (position < 0) return;
  const TData& entry = EntryAt(position);
  ArchiveState.stream->Seek(entry.offset);
  if (entry.Scrambled()) {
    MemoryStream scrambled;
    CopyStreamPart(*ArchiveState.stream, scrambled, entry.size);
    Descramble(destination, scrambled);
  } else {
    CopyStreamPart(*ArchiveState.stream, destination, entry.size);
  }
  destination.Seek(0);
}

void ReadEntryChunks(int position, size_t chunkSize, const std::function<void(std::string_view)>& sink) {
  const TData& entry = EntryAt(position);
  ArchiveState.stream->Seek(entry.offset);
  std::string chunk;
  for (auto left = static_cast<size_t>(entry.size); left > 0;) {
    chunk.resize(std::min(left, chunkSize));
    ArchiveState.stream->ReadExact(chunk.data(), chunk.size());
    if (entry.Scrambled()) format::Scramble(chunk.data(), chunk.size());
    left -= chunk.size();
    sink(chunk);
  }
}

void CopyStreamPart(ReadStream& source, MemoryStream& destination, int64_t count) {
  std::string buffer(static_cast<size_t>(count), '\0');
  source.Read(buffer.data(), buffer.size());
  destination.SetSize(buffer.size());
  destination.Write(buffer.data(), buffer.size());
}

void Descramble(MemoryStream& destination, MemoryStream& source) {
  std::string plain(source.Bytes());
  format::Scramble(plain.data(), plain.size());
  source.Seek(static_cast<int64_t>(plain.size()));
  destination.Seek(0);
  destination.Write(plain.data(), plain.size());
}
