#include "pack/archive.h"

#include <algorithm>
#include <array>

#include "pack/block_table.h"
#include "pack/checksums.h"
#include "pack/format.h"
#include "platform/cp1251.h"
#include "platform/dialogs.h"
#include "platform/failure.h"
#include "platform/file_stream.h"
#include "platform/files.h"
#include "platform/path_strings.h"
#include "platform/texts.h"

TDatPack ArchiveState;

namespace {

enum class DirectoryError { None, BadSignature, Unreadable, Damaged };

// A compressed data file's blocks decode on two threads, as many as the
// installation's writers.
constexpr int kDecodingThreads = 2;

// Reads the directory through a block buffer: one system call per block
// instead of five per entry. What it reads also goes into `hash`.
class DirectoryCursor {
 public:
  DirectoryCursor(ReadStream& stream, int64_t start, Sha256& hash) : stream_(stream), hash_(hash), position_(start) {
    stream_.Seek(start);
  }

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
      hash_.Update(buffer_.data() + at_, n);
      at_ += n, bytes += n, count -= n, position_ += static_cast<int64_t>(n);
    }
    return true;
  }

  int64_t Position() const { return position_; }

 private:
  ReadStream& stream_;
  Sha256& hash_;
  std::array<char, 64 * 1024> buffer_;
  size_t filled_ = 0;
  size_t at_ = 0;
  int64_t position_;
};

// `contentSize`: the bytes the entries' offsets count in.
bool ReadEntry(DirectoryCursor& cursor, int64_t contentSize, TData& entry) {
  unsigned char fixed[format::kEntryFixedSize - 1];
  if (!cursor.Take(&entry.nameLength, 1)) return false;
  char name[format::kMaxNameLength];
  if (!cursor.Take(name, entry.nameLength) || !cursor.Take(fixed, sizeof fixed)) return false;
  entry.name = cp1251::ToUtf8(std::string_view(name, entry.nameLength));
  entry.size = format::ReadLittleEndian<int32_t>(fixed);
  entry.offset = format::ReadLittleEndian<int32_t>(fixed + 4);
  entry.flag = fixed[8];
  // Content is only ever delivered from inside the file.
  return entry.size >= 0 && entry.offset >= 0 && int64_t{entry.offset} + entry.size <= contentSize;
}

DirectoryError ReadDirectory(ReadStream& stream, TDatPack& state) {
  const int64_t fileSize = stream.Size();
  if (fileSize == 0) return DirectoryError::None;
  // A file too short for the header cannot carry the signature either.
  unsigned char header[format::kHeaderSize];
  stream.Seek(0);
  if (stream.Read(header, sizeof header) != sizeof header) return DirectoryError::BadSignature;
  const bool compressed =
      std::equal(format::kCompressedSignature.begin(), format::kCompressedSignature.end(), header);
  if (!compressed && !std::equal(format::kSignature.begin(), format::kSignature.end(), header)) {
    return DirectoryError::BadSignature;
  }
  state.directoryOffset = format::ReadLittleEndian<int64_t>(header + 7);
  state.dataStart = format::kHeaderSize;

  // Only the low 32 bits count, as a signed position.
  const auto directoryStart = static_cast<int32_t>(static_cast<uint64_t>(state.directoryOffset) & 0xFFFFFFFFu);
  if (directoryStart < 0 || directoryStart >= fileSize) return DirectoryError::Unreadable;

  ChecksumBlock block;
  const BlockSearch search = FindChecksumBlock(stream, header + 3, directoryStart, fileSize, block);
  if (search == BlockSearch::Malformed) return DirectoryError::Damaged;
  int64_t contentSize = fileSize;
  if (compressed) {
    // Its checksums are what finds a block that decodes to other bytes.
    std::vector<Block> table;
    if (search != BlockSearch::Found ||
        !ReadBlockTable(stream, directoryStart - static_cast<int64_t>(block.bytes.size()), table)) {
      return DirectoryError::Damaged;
    }
    contentSize = PlainStreamSize(table);
    state.blocks = std::make_unique<DecodedBlocks>(stream, std::move(table), kDecodingThreads);
  }
  // The identity covers the block, then the directory as it is read.
  Sha256 identity;
  identity.Update(block.bytes);

  state.count = 0;
  DirectoryCursor cursor(stream, directoryStart, identity);
  // No count and no terminator: entries run exactly to the end of the file,
  // and a non-empty file holds at least one.
  do {
    TData entry;
    if (!ReadEntry(cursor, contentSize, entry)) return DirectoryError::Unreadable;
    state.entries.push_back(std::move(entry));
    ++state.count;
  } while (cursor.Position() < fileSize);
  if (search == BlockSearch::None) return DirectoryError::None;

  // One record per entry, with the entry's name and size.
  if (block.records.size() != state.entries.size()) return DirectoryError::Damaged;
  for (size_t i = 0; i < block.records.size(); ++i) {
    const ChecksumRecord& record = block.records[i];
    const TData& entry = state.entries[i];
    if (record.size != entry.size || record.name.size() != entry.nameLength ||
        cp1251::ToUtf8(record.name) != entry.name) {
      return DirectoryError::Damaged;
    }
    state.checksums.push_back(record.digest);
  }
  state.identity = identity.Final();
  return DirectoryError::None;
}

}  // namespace

bool TData::Scrambled() const { return flag == format::kScrambledFlag; }

bool OpenArchive(const std::string& path) {
  ArchiveState.baseDirectory = ProgramDir();
  if (!FileExistsAt(path)) return false;
  try {
    return OpenArchiveFrom(path, OpenFileForReading(path, FileSharing::ReadWrite));
  } catch (const DamagedData&) {
    throw;
  } catch (const Failure&) {
    CloseArchive();
    ShowNotice(WideText(TextId::ArchiveUnreadable));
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
      ShowNotice(WideText(TextId::BadSignature));
      return false;
    case DirectoryError::Damaged:
      CloseArchive();
      throw DamagedData(FileNamePart(path));
    case DirectoryError::Unreadable:
      break;
  }
  CloseArchive();
  ShowNotice(WideText(TextId::ArchiveUnreadable));
  return false;
}

std::optional<Sha256Digest> ReadIdentity(ReadStream& stream) {
  TDatPack scratch;
  if (ReadDirectory(stream, scratch) != DirectoryError::None) return std::nullopt;
  return scratch.identity;
}

void CloseArchive() {
  ArchiveState.entries.clear();
  ArchiveState.blocks.reset();  // its threads read the stream
  ArchiveState.stream.reset();
  ArchiveState.count = 0;
  ArchiveState.archivePath.clear();
  ArchiveState.checksums.clear();
  ArchiveState.identity.reset();
  ArchiveState.itemsFromDisk = true;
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
  std::string content;
  if (ArchiveState.blocks) {
    // Named items are read one at a time, at start-up: nothing to decode
    // ahead for them.
    EntryReader(position, false).Next(content, static_cast<size_t>(entry.size));
  } else {
    // Bytes a plain file cannot give stay zero, as they always have.
    content.resize(static_cast<size_t>(entry.size));
    ArchiveState.stream->Seek(entry.offset);
    ArchiveState.stream->Read(content.data(), content.size());
    if (entry.Scrambled()) format::Scramble(content.data(), content.size());
  }
  EntryCheck check(position);
  check.Add(content);
  check.Finish();
  // Only checked content reaches the destination, where the reader has
  // always put it: plain content at the destination's position,
  // descrambled content from its start.
  if (entry.Scrambled()) {
    destination.Seek(0);
  } else {
    destination.SetSize(content.size());
  }
  destination.Write(content.data(), content.size());
  destination.Seek(0);
}

EntryReader::EntryReader(int position, bool inOrder)
    : position_(position),
      inOrder_(inOrder),
      next_(EntryAt(position).offset),
      left_(static_cast<size_t>(EntryAt(position).size)) {
  if (!ArchiveState.blocks) ArchiveState.stream->Seek(next_);
}

bool EntryReader::Next(std::string& piece, size_t size) {
  if (left_ == 0) return false;
  const TData& entry = EntryAt(position_);
  piece.resize(std::min(left_, size));
  if (!ArchiveState.blocks) {
    ArchiveState.stream->ReadExact(piece.data(), piece.size());
  } else if (!ArchiveState.blocks->Read(next_, piece.data(), piece.size(), inOrder_)) {
    throw DamagedData(entry.name);
  }
  if (entry.Scrambled()) format::Scramble(piece.data(), piece.size());
  next_ += static_cast<int64_t>(piece.size());
  left_ -= piece.size();
  return true;
}

void ReadEntryChunks(int position, size_t chunkSize, const std::function<void(std::string_view)>& sink) {
  EntryReader reader(position);
  for (std::string chunk; reader.Next(chunk, chunkSize);) sink(chunk);
}

EntryCheck::EntryCheck(int position) : name_(EntryAt(position).name) {
  if (!ArchiveState.checksums.empty()) expected_ = ArchiveState.checksums[static_cast<size_t>(position)];
}

void EntryCheck::Add(std::string_view bytes) {
  if (expected_) hash_.Update(bytes);
}

void EntryCheck::Finish() {
  if (expected_ && hash_.Final() != *expected_) throw DamagedData(name_);
}
