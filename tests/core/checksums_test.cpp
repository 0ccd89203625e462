// Data files with checksums: what a reader of the plain format sees in
// them, what ours checks, and what it refuses.
#include "pack/checksums.h"

#include <gtest/gtest.h>

#include "pack/archive.h"
#include "pack/archive_writer.h"
#include "pack/format.h"
#include "platform/cp1251.h"
#include "support/dialog_recorder.h"

namespace {

// These entries cover a scrambled entry, an empty one and a Cyrillic name, which RecordsOf
// converts to 1251.
const std::vector<MemoryEntry> kEntries = {{"options.setup.txt", "name=Demo"},
                                           {"app\\lib.dll", std::string(1000, 'L'), true},
                                           {"empty.txt", ""},
                                           {"Данные\\база.dat", "base"}};

// Damage to the data file as a whole names data.dat, taken from the path given to OpenArchiveFrom.
// Damaged content names the entry instead.
const std::string kDamagedFile = "Файл с данными повреждён: data.dat. Получите новую копию установки.";

// Reads a signed 32-bit little-endian value. Used at byte 7 for the directory offset, it ignores
// the upper four bytes of that 8-byte field.
int32_t Int32At(const std::string& bytes, size_t at) {
  return format::ReadLittleEndian<int32_t>(reinterpret_cast<const unsigned char*>(bytes.data()) + at);
}
void PutInt32(std::string& bytes, size_t at, int32_t value) {
  format::WriteLittleEndian(value, reinterpret_cast<unsigned char*>(bytes.data()) + at);
}

// One entry as a plain reader sees it. The defaulted == lets whole lists be compared.
struct LiteralEntry {
  std::string name;
  std::string content;
  uint8_t flag;
  bool operator==(const LiteralEntry&) const = default;
};

// The format read to the letter and nothing more: the header, the
// directory from its offset to the end, each content by offset and size.
std::vector<LiteralEntry> ReadLiterally(const std::string& file) {
  std::vector<LiteralEntry> entries;
  // Walks records from the directory offset to the end of the file. A block placed before the
  // directory is therefore never seen here.
  for (size_t at = static_cast<size_t>(Int32At(file, 7)); at < file.size();) {
    const size_t nameLength = static_cast<unsigned char>(file[at]);
    const std::string name = file.substr(at + 1, nameLength);
    at += 1 + nameLength;
    // In each record the size comes before the offset.
    const int32_t size = Int32At(file, at), offset = Int32At(file, at + 4);
    entries.push_back({name, file.substr(static_cast<size_t>(offset), static_cast<size_t>(size)),
                       static_cast<uint8_t>(file[at + 8])});
    at += 9;
  }
  return entries;
}

// Where the block starts: its trailer, just before the directory, says.
size_t BlockStart(const std::string& file) {
  const auto directory = static_cast<size_t>(Int32At(file, 7));
  // The trailer is the last kChecksumsTrailerSize bytes before the directory. The 32-bit value at
  // its start is the distance from the block's start to the directory, trailer included.
  return directory - static_cast<size_t>(Int32At(file, directory - format::kChecksumsTrailerSize));
}

// A plain data file with a block of these records put before its directory.
std::string WithBlock(std::string file, const std::vector<ChecksumRecord>& records) {
  const std::string block = ChecksumBlockBytes(records);
  const auto directory = static_cast<size_t>(Int32At(file, 7));
  // Inserting at the directory leaves every content offset valid, since all contents lie before
  // it. Only the header's directory offset has to grow by the block's size.
  file.insert(directory, block);
  PutInt32(file, 7, static_cast<int32_t>(directory + block.size()));
  // The mark placed at byte 3 tells the reader to expect a block.
  std::copy(format::kChecksumsMark.begin(), format::kChecksumsMark.end(), file.begin() + 3);
  return file;
}

std::vector<ChecksumRecord> RecordsOf(const std::vector<MemoryEntry>& entries) {
  std::vector<ChecksumRecord> records;
  for (const MemoryEntry& entry : entries) {
    // The same records the writer makes: the 1251 name, the size, and SHA-256 of the plain
    // content. Every name in kEntries has a 1251 form.
    records.push_back(
        {*cp1251::FromUtf8(entry.name), static_cast<int32_t>(entry.content.size()), Sha256::Of(entry.content)});
  }
  return records;
}

class ChecksumsTest : public testing::Test {
 protected:
  void TearDown() override { CloseArchive(); }

  bool Open(const std::string& bytes) {
    return OpenArchiveFrom("C:\\Setup\\data.dat", std::make_unique<MemoryStream>(bytes));
  }
  // The failure text of opening these bytes, or "" when they open.
  std::string OpenFailure(const std::string& bytes) {
    try {
      Open(bytes);
      return "";
    } catch (const DamagedData& damaged) {
      return damaged.what();
    }
  }
  std::string ExtractFailure(int position) {
    MemoryStream content("untouched");
    try {
      ExtractEntry(content, position);
      return "";
    } catch (const DamagedData& damaged) {
      // A refused entry must leave the destination untouched, so no partial content is written.
      EXPECT_EQ(content.Bytes(), "untouched");
      return damaged.what();
    }
  }

  DialogRecorder dialogs;
};

}  // namespace

TEST_F(ChecksumsTest, APlainReaderSeesTheSameEntries) {
  const std::string plain = BuildArchive(kEntries);
  const std::string checked = BuildArchive(kEntries, Checksums::Yes);
  EXPECT_GT(checked.size(), plain.size());
  // The checked file is larger, yet a plain reader finds the same entries, because the block sits
  // where such a reader never looks.
  EXPECT_EQ(ReadLiterally(checked), ReadLiterally(plain));
  EXPECT_EQ(ReadLiterally(checked).size(), kEntries.size());

  ASSERT_TRUE(Open(plain));
  EXPECT_TRUE(ArchiveState.checksums.empty());
  // A plain file has no checksums and no identity.
  EXPECT_FALSE(ArchiveState.identity);
  ASSERT_TRUE(Open(checked));
  ASSERT_EQ(ArchiveState.checksums.size(), kEntries.size());
  for (size_t i = 0; i < kEntries.size(); ++i) {
    EXPECT_EQ(ArchiveState.checksums[i], Sha256::Of(kEntries[i].content)) << i;  // scrambled: of the plain bytes
    EXPECT_EQ(ExtractFailure(static_cast<int>(i)), "") << i;
  }
  // The identity: the block, its trailer and the directory.
  ASSERT_TRUE(ArchiveState.identity);
  // The identity covers everything from the block's start to the end of the file.
  EXPECT_EQ(*ArchiveState.identity, Sha256::Of(std::string_view(checked).substr(BlockStart(checked))));
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ChecksumsTest, ContentThatDiffersFromItsChecksumIsRefused) {
  for (const bool scrambled : {false, true}) {
    std::vector<MemoryEntry> entries = kEntries;
    entries[1].scrambled = scrambled;
    std::string file = BuildArchive(entries, Checksums::Yes);
    ASSERT_TRUE(Open(file));
    // The offset comes from the opened directory, so the flipped bit lands in the entry's stored
    // bytes, whether scrambled or not.
    const auto offset = static_cast<size_t>(EntryAt(1).offset);
    file[offset + 999] ^= 1;  // the last byte of app\lib.dll
    ASSERT_TRUE(Open(file));  // the directory and the block are whole
    // Only the damaged entry fails, and only when extracted; its neighbour still extracts.
    EXPECT_EQ(ExtractFailure(0), "");
    EXPECT_EQ(ExtractFailure(1), "Файл с данными повреждён: app\\lib.dll. Получите новую копию установки.");
  }
}

TEST_F(ChecksumsTest, AMalformedBlockIsRefused) {
  const std::string plain = BuildArchive(kEntries);
  const std::string good = BuildArchive(kEntries, Checksums::Yes);
  const size_t block = BlockStart(good);
  const size_t trailer = static_cast<size_t>(Int32At(good, 7)) - format::kChecksumsTrailerSize;
  // Returns a copy of the good file with one 32-bit value rewritten.
  const auto changed = [&](size_t at, int32_t value) {
    std::string bytes = good;
    PutInt32(bytes, at, value);
    return bytes;
  };
  std::string unmarked = good;
  // Clears the header's mark while leaving the block in place.
  unmarked[3] = 0;
  std::string markedPlain = plain;
  std::copy(format::kChecksumsMark.begin(), format::kChecksumsMark.end(), markedPlain.begin() + 3);
  // Three record lists, each wrong against the directory in one way: a name, a size, or one record
  // missing.
  std::vector<ChecksumRecord> renamed = RecordsOf(kEntries), resized = renamed, fewer = renamed;
  renamed[2].name = "other.txt";
  resized[1].size = 999;
  fewer.pop_back();

  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"the header's mark without a block", markedPlain},
      {"a block without the header's mark", unmarked},
      {"a trailer that says more than the file holds", changed(trailer, Int32At(good, trailer) + 100000)},
      {"a trailer that says less than the block holds", changed(trailer, Int32At(good, trailer) - 1)},
      {"a trailer that says less than a block can be", changed(trailer, 8)},
      {"another version", changed(block, 2)},
      {"a count larger than the records", changed(block + 4, 5)},
      {"a count beyond all reason", changed(block + 4, INT32_MAX)},
      {"fewer records than entries", WithBlock(plain, fewer)},
      {"a record of another name", WithBlock(plain, renamed)},
      {"a record of another size", WithBlock(plain, resized)},
  };
  EXPECT_EQ(OpenFailure(WithBlock(plain, RecordsOf(kEntries))), "");  // the helper makes good blocks
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case fails as damage to the whole file, shows no notice, and leaves the archive closed
    // with no checksums.
    EXPECT_EQ(OpenFailure(c.bytes), kDamagedFile);
    EXPECT_EQ(ArchiveState.count, 0);
    EXPECT_EQ(ArchiveState.stream, nullptr);
    EXPECT_TRUE(ArchiveState.checksums.empty());
  }
  EXPECT_TRUE(dialogs.shown.empty());
}
