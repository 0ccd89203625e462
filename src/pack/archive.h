// The archive reader: one data file open at a time, its directory in
// memory, entries handed out by position or by name.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pack/decoded_blocks.h"
#include "pack/memory_stream.h"
#include "pack/sha256.h"
#include "pack/string_list.h"
#include "platform/stream.h"

// One directory entry.
struct TData {
  uint8_t nameLength = 0;
  // Decoded from the file's code page 1251 to UTF-8; sub-folders separated
  // by '\'. nameLength counts the stored bytes.
  std::string name;
  int32_t offset = 0;
  int32_t size = 0;
  uint8_t flag = 0;  // format::kScrambledFlag: the content is scrambled

  bool Scrambled() const;
};

// The process-wide archive state.
struct TDatPack {
  int64_t directoryOffset = 0;
  int64_t dataStart = 0;  // the position after the header
  int32_t count = 0;
  std::unique_ptr<ReadStream> stream;
  // A compressed data file's plain stream, where the entries' offsets
  // count; none for a plain data file, whose offsets count in the file.
  std::unique_ptr<DecodedBlocks> blocks;
  std::vector<TData> entries;  // in directory order
  std::string archivePath;     // empty while closed
  // Renames items before they are looked up; nothing fills it, but the
  // named-item loader consults it. Kept across closing.
  StringList nameMap;
  // The folder against which item names are resolved on disk; ends with
  // '\'. Kept across closing.
  std::string baseDirectory;
  // The SHA-256 of every entry's plain content, in directory order; empty
  // when the data file carries no checksums.
  std::vector<Sha256Digest> checksums;
  // With checksums: the SHA-256 of the checksum block and the directory,
  // which names this set of entries and contents.
  std::optional<Sha256Digest> identity;
  // Whether named items missing from the archive are looked for on disk
  // beside it; a bound installer takes nothing unchecked from there. It
  // says so while its archive is open; closing brings the default back.
  bool itemsFromDisk = true;
};

extern TDatPack ArchiveState;

// Opens the data file and reads its directory. A missing file changes
// nothing but the base directory; a file that is not a readable archive is
// reported with a notice and leaves the archive closed. A file whose
// checksum block is damaged is closed again and fails with DamagedData.
bool OpenArchive(const std::string& path);
// As OpenArchive, with the file's bytes already open as `stream`.
bool OpenArchiveFrom(const std::string& path, std::unique_ptr<ReadStream> stream);
void CloseArchive();
// The identity of the data file in `stream`, read without opening it as
// the archive and without a word to the user; none when it is no data
// file, is damaged, or carries no checksums.
std::optional<Sha256Digest> ReadIdentity(ReadStream& stream);

// The entry at a 0-based position; fails for a position outside the list.
const TData& EntryAt(int position);
// The position of the last entry whose name equals `name` lower-cased by
// the rules of code page 1251, or -1.
int FindEntry(std::string_view name);
// Fills `destination` with the entry's content, descrambled, positioned at
// 0. A negative position does nothing. Content that differs from its
// checksum fails with DamagedData, the destination left as it was.
void ExtractEntry(MemoryStream& destination, int position);

// Reads one entry's content piece by piece, descrambled and unchecked.
class EntryReader {
 public:
  // `inOrder`: the entries after it are read next, and a compressed data
  // file decodes their blocks ahead.
  explicit EntryReader(int position, bool inOrder = true);
  // Fills `piece` with the next at most `size` bytes; false at the end.
  // Fails with "Stream read error" when the file gives fewer bytes than the
  // entry holds (it changed since it was opened), and with DamagedData,
  // naming the entry, when its bytes do not decode.
  bool Next(std::string& piece, size_t size);

 private:
  int position_;
  bool inOrder_;
  int64_t next_;  // in a compressed data file's plain stream
  size_t left_;
};

// Hands the entry's content, descrambled and unchecked, to `sink` in
// pieces of at most `chunkSize` bytes: memory stays bounded whatever the
// entry's size.
void ReadEntryChunks(int position, size_t chunkSize, const std::function<void(std::string_view)>& sink);

// Checks an entry's content against its checksum as it goes by; checks
// nothing in a data file without checksums. Needs the archive only when
// made, so it may do its work on another thread.
class EntryCheck {
 public:
  explicit EntryCheck(int position);
  // Whether there is anything to check.
  bool Checks() const { return expected_.has_value(); }
  void Add(std::string_view bytes);
  // Fails with DamagedData, naming the entry, unless the content added is
  // the entry's.
  void Finish();

 private:
  std::string name_;
  std::optional<Sha256Digest> expected_;
  Sha256 hash_;
};
