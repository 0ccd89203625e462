// The archive reader: one data file open at a time, its directory in
// memory, entries handed out by position or by name.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pack/memory_stream.h"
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
  std::vector<TData> entries;  // in directory order
  std::string archivePath;     // empty while closed
  // Renames items before they are looked up; nothing fills it, but the
  // named-item loader consults it. Kept across closing.
  StringList nameMap;
  // The folder against which item names are resolved on disk; ends with
  // '\'. Kept across closing.
  std::string baseDirectory;
};

extern TDatPack ArchiveState;

// Opens the data file and reads its directory. A missing file changes
// nothing but the base directory; a file that is not a readable archive is
// reported with a notice and leaves the archive closed.
bool OpenArchive(const std::string& path);
// As OpenArchive, with the file's bytes already open as `stream`.
bool OpenArchiveFrom(const std::string& path, std::unique_ptr<ReadStream> stream);
void CloseArchive();

// The entry at a 0-based position; fails for a position outside the list.
const TData& EntryAt(int position);
// The position of the last entry whose name equals `name` lower-cased by
// the rules of code page 1251, or -1.
int FindEntry(std::string_view name);
// Fills `destination` with the entry's content, descrambled, positioned at
// 0. A negative position does nothing.
void ExtractEntry(MemoryStream& destination, int position);

// Hands the entry's content, descrambled, to `sink` in pieces of at most
// `chunkSize` bytes: memory stays bounded whatever the entry's size. Fails
// with "Stream read error" when the file gives fewer bytes than the entry
// holds (it changed since it was opened).
void ReadEntryChunks(int position, size_t chunkSize, const std::function<void(std::string_view)>& sink);

// Copies `count` bytes from the source's position into the destination at
// its position; bytes the source cannot give stay zero.
void CopyStreamPart(ReadStream& source, MemoryStream& destination, int64_t count);
// Writes the descrambled bytes of the whole source into the destination
// from its start.
void Descramble(MemoryStream& destination, MemoryStream& source);
