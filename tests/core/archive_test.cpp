/*
 * Tests the reader of the data-file format and its writer, BuildArchive. The format is a 15-byte
 * header (a 7-byte lead beginning with BMA, then an 8-byte little-endian directory offset), then
 * the contents, then a directory. Each directory record holds a length byte, the name, a 32-bit
 * size, a 32-bit offset and a flag byte. Tests pass bytes to OpenArchiveFrom through a
 * MemoryStream, or files on disk to OpenArchive, then check the shared ArchiveState, EntryAt,
 * FindEntry and ExtractEntry. A DialogRecorder records the notices the reader shows, so each test
 * can check which message a failure produced, or that none appeared.
 */
#include "pack/archive.h"

#include <gtest/gtest.h>

#include "pack/archive_writer.h"
#include "pack/format.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "support/dialog_recorder.h"
#include "support/temp_folder.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// The two notices the reader shows. kBadSignature is for a file that does not begin with a valid
// header. kUnreadable is for a file whose header is fine but whose directory or entries do not fit
// the file, and for a data file that exists but cannot be opened.
const std::wstring kBadSignature = L"Неверная сигнатура архива";
const std::wstring kUnreadable = L"Ошибка иницилизации архива";

// The 32-byte file holding one plain entry a.txt with the content "hi".
const std::string kExample(
    "BMA\0\0\0\0\x11\0\0\0\0\0\0\0"
    "hi"
    "\x05"
    "a.txt"
    "\x02\0\0\0\x0F\0\0\0\0",
    32);

class ArchiveTest : public testing::Test {
 protected:
  // ArchiveState is shared by every test, so closing after each one keeps one test's archive from
  // leaking into the next.
  void TearDown() override { CloseArchive(); }

  // The stream is moved into the archive through a unique_ptr, so the archive owns it until it is
  // closed.
  bool OpenBytes(std::string bytes) {
    return OpenArchiveFrom("C:\\Setup\\data.dat", std::make_unique<MemoryStream>(std::move(bytes)));
  }

  // Extracts entry `position` into a fresh stream. It also checks that ExtractEntry leaves the
  // destination rewound to position 0.
  std::string Extract(int position) {
    MemoryStream content;
    ExtractEntry(content, position);
    EXPECT_EQ(content.Position(), 0);
    return std::string(content.Bytes());
  }

  DialogRecorder dialogs;
};

// The 4-byte little-endian form in which the directory stores sizes and offsets.
std::string Le32(int32_t value) {
  unsigned char bytes[4];
  format::WriteLittleEndian(value, bytes);
  return std::string(reinterpret_cast<char*>(bytes), 4);
}

// A header pointing at `directoryOffset`, then `body`.
std::string WithHeader(int64_t directoryOffset, const std::string& body) {
  unsigned char offset[8];
  format::WriteLittleEndian(directoryOffset, offset);
  // The lead contains embedded zeros, so its length of 7 is given explicitly; a plain literal
  // would stop at the first zero, right after BMA.
  return std::string("BMA\0\0\0\0", 7) + std::string(reinterpret_cast<char*>(offset), 8) + body;
}

// One directory record: the name length in a single byte, then the name, size, offset and flag.
// Because the length is one byte, names are limited to 255 bytes. For a.txt this record is 1 + 5 +
// 4 + 4 + 1 = 15 bytes.
std::string DirectoryEntry(const std::string& name, int32_t size, int32_t offset, char flag) {
  return std::string(1, static_cast<char>(name.size())) + name + Le32(size) + Le32(offset) + std::string(1, flag);
}

}  // namespace

// The writer places the content right after the 15-byte header and the directory right after the
// content. With "hi" the directory lands at 17, and the file totals 17 + 15 = 32 bytes.
TEST_F(ArchiveTest, WriterProducesTheDocumentedExample) {
  EXPECT_EQ(BuildArchive({{"a.txt", "hi"}}), kExample);
  std::string scrambled = kExample;
  // A scrambled entry differs only in its two content bytes and its flag, which is byte 31, the
  // last one. Each stored byte XORed with 0xBD gives back 'h' or 'i'.
  scrambled[15] = '\xD5', scrambled[16] = '\xD4', scrambled[31] = '\x01';
  EXPECT_EQ(BuildArchive({{"a.txt", "hi", true}}), scrambled);
  EXPECT_EQ(BuildArchive({}), "");  // no entries: the empty file
}

// Both the plain and the scrambled form must read back with the same fields. dataStart is 15,
// where the header ends.
TEST_F(ArchiveTest, ReadsTheDocumentedExample) {
  for (const bool scrambled : {false, true}) {
    SCOPED_TRACE(scrambled);
    ASSERT_TRUE(OpenBytes(BuildArchive({{"a.txt", "hi", scrambled}})));
    ASSERT_EQ(ArchiveState.count, 1);
    const TData& entry = EntryAt(0);
    EXPECT_EQ(entry.nameLength, 5);
    EXPECT_EQ(entry.name, "a.txt");
    EXPECT_EQ(entry.offset, 15);
    EXPECT_EQ(entry.size, 2);
    EXPECT_EQ(entry.flag, scrambled ? 1 : 0);
    EXPECT_EQ(ArchiveState.directoryOffset, 17);
    EXPECT_EQ(ArchiveState.dataStart, 15);
    // Extraction undoes the scrambling, so both passes yield the plain text.
    EXPECT_EQ(Extract(0), "hi");
  }
  EXPECT_TRUE(dialogs.shown.empty());
}

// There are 300 entries of size i*37 mod 1000, which is zero only for i = 0. Their names are
// spread over seven folders, and every third entry is scrambled. Names and contents must come back
// in the order they were written.
TEST_F(ArchiveTest, RoundTripsManyEntries) {
  std::vector<MemoryEntry> entries;
  for (int i = 0; i < 300; ++i) {
    std::string content(static_cast<size_t>(i * 37 % 1000), '\0');
    // The bytes depend on both the entry and the position, so a wrong offset shows up as wrong
    // content.
    for (size_t j = 0; j < content.size(); ++j) content[j] = static_cast<char>(i * 31 + j * 7);
    entries.push_back({"dir" + std::to_string(i % 7) + "\\file" + std::to_string(i), content, i % 3 == 0});
  }
  ASSERT_TRUE(OpenBytes(BuildArchive(entries)));
  ASSERT_EQ(ArchiveState.count, 300);
  for (int i = 0; i < 300; ++i) {
    EXPECT_EQ(EntryAt(i).name, entries[i].name);
    EXPECT_EQ(Extract(i), entries[i].content) << i;
  }
}

// Names are code page 1251 in the file and UTF-8 in the program.
TEST_F(ArchiveTest, NamesAreCodePage1251OnDisk) {
  const std::string stored = "\xC4\xE0\xED\xED\xFB\xE5\\\xA8.txt";  // Данные\Ё.txt
  ASSERT_TRUE(OpenBytes(WithHeader(17, "hi" + DirectoryEntry(stored, 2, 15, 0))));
  EXPECT_EQ(EntryAt(0).name, "Данные\\Ё.txt");
  // nameLength counts the 12 stored 1251 bytes, not the longer UTF-8 form.
  EXPECT_EQ(EntryAt(0).nameLength, stored.size());
  EXPECT_EQ(BuildArchive({{"Данные\\Ё.txt", "hi"}}), WithHeader(17, "hi" + DirectoryEntry(stored, 2, 15, 0)));
  EXPECT_THROW(BuildArchive({{"日本.txt", ""}}), PackError);                   // no 1251 form
  // The length byte caps a name at 255 bytes. 255 ASCII letters plus one Cyrillic letter, which
  // takes one byte in 1251, make 256 and are refused; 254 plus it make 255 and pass.
  EXPECT_THROW(BuildArchive({{std::string(255, 'a') + "ж", ""}}), PackError);  // 256 bytes in 1251
  EXPECT_NO_THROW(BuildArchive({{std::string(254, 'a') + "ж", ""}}));
}

// An empty file opens as an archive with no entries and shows no notice. FindEntry reports a miss
// as -1.
TEST_F(ArchiveTest, EmptyFileHasNoEntries) {
  ASSERT_TRUE(OpenBytes(""));
  EXPECT_EQ(ArchiveState.count, 0);
  EXPECT_EQ(FindEntry("a.txt"), -1);
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ArchiveTest, RejectsFilesThatAreNotReadableArchives) {
  const std::string entry = DirectoryEntry("a.txt", 2, 15, 0);
  struct Case {
    const char* what;
    std::string bytes;
    std::wstring message;
  };
  // Each case must fail with exactly one notice. A header with offset 15 and nothing after it is
  // refused, unlike the wholly empty file. The directory must end exactly at the file's end. An
  // offset whose low 32 bits are zero but whose high bits are set also fails, so the whole 64-bit
  // value is checked. INT32_MAX plus offset 15 exceeds the 32-bit range.
  const Case cases[] = {
      {"wrong signature", "BMB" + kExample.substr(3), kBadSignature},
      {"shorter than the header", "BMA\0\0", kBadSignature},
      {"one stray byte", kExample.substr(0, 1), kBadSignature},
      {"header only: a directory without entries", WithHeader(15, ""), kUnreadable},
      {"stray byte after the directory", kExample + "x", kUnreadable},
      {"directory cut short", kExample.substr(0, 30), kUnreadable},
      {"directory offset past the end", WithHeader(100, "hi" + entry), kUnreadable},
      {"negative directory offset", WithHeader(-5, "hi" + entry), kUnreadable},
      {"directory offset in high bits only", WithHeader(int64_t{1} << 32, "hi" + entry), kUnreadable},
      {"content past the end", WithHeader(17, "hi" + DirectoryEntry("a.txt", 20, 15, 0)), kUnreadable},
      {"content offset past the end", WithHeader(17, "hi" + DirectoryEntry("a.txt", 1, 5000, 0)), kUnreadable},
      {"negative size", WithHeader(17, "hi" + DirectoryEntry("a.txt", -1, 15, 0)), kUnreadable},
      {"negative offset", WithHeader(17, "hi" + DirectoryEntry("a.txt", 2, -15, 0)), kUnreadable},
      {"offset plus size overflowing", WithHeader(17, "hi" + DirectoryEntry("a.txt", INT32_MAX, 15, 0)), kUnreadable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so that each case's notice is checked on its own.
    dialogs.shown.clear();
    EXPECT_FALSE(OpenBytes(c.bytes));
    EXPECT_EQ(dialogs.shown, (std::vector<RecordedDialog>{{DialogKind::Notice, c.message}}));
    EXPECT_EQ(ArchiveState.count, 0);
    // A failed open must leave no stream, path or entries behind.
    EXPECT_EQ(ArchiveState.stream, nullptr);
    EXPECT_EQ(ArchiveState.archivePath, "");
  }
}

TEST_F(ArchiveTest, FindsEntriesByLowerCasedName) {
  ASSERT_TRUE(OpenBytes(BuildArchive({
      {"options.setup.txt", "0"},
      {"Options.txt", "1"},
      {"a.txt", "2"},
      {"sub\\данные.txt", "3"},
      {"", "4"},
      {"a.txt", "5"},
  })));
  struct Case {
    std::string name;
    int position;
  };
  // Lookups match only when the stored name is already lower case, and the query may use any case,
  // Cyrillic included. With a duplicate name, the later entry, 5, is found. An empty name is a
  // valid key.
  const Case cases[] = {
      {"options.setup.txt", 0}, {"Options.Setup.TXT", 0},
      {"Options.txt", -1},                     // a stored upper-case name is never found
      {"options.txt", -1},      {"a.txt", 5},  // duplicates: the later entry wins
      {"SUB\\ДАННЫЕ.TXT", 3},   {"", 4},
      {"missing", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindEntry(c.name), c.position);
  }
}

TEST_F(ArchiveTest, DeliversContentByFlag) {
  const std::string body =
      "\xBD\xBD"
      "ab"
      "";
  // The directory is at 19: the 15-byte header plus four content bytes. Entries one, zero and
  // plain all point at offset 15, so the same bytes are read differently by flag alone. Entry zero
  // has size 0 and yields nothing.
  ASSERT_TRUE(OpenBytes(WithHeader(19, body + DirectoryEntry("one", 2, 15, 1) + DirectoryEntry("two", 2, 17, 2) +
                                           DirectoryEntry("zero", 0, 15, 1) + DirectoryEntry("plain", 2, 15, 0))));
  EXPECT_EQ(Extract(0), std::string(2, '\0'));  // 0xBD ^ 0xBD
  EXPECT_EQ(Extract(1), "ab");                  // any flag but 1 is plain
  EXPECT_EQ(Extract(2), "");
  EXPECT_EQ(Extract(3), "\xBD\xBD");
}

// A negative position, which is what FindEntry returns for a miss, does nothing. A position past
// the last entry throws Failure.
TEST_F(ArchiveTest, NegativePositionLeavesTheDestinationAlone) {
  ASSERT_TRUE(OpenBytes(kExample));
  MemoryStream content("keep");
  ExtractEntry(content, -1);
  EXPECT_EQ(content.Bytes(), "keep");
  EXPECT_THROW(EntryAt(1), Failure);
  EXPECT_THROW(ExtractEntry(content, 1), Failure);
}

TEST_F(ArchiveTest, OpensDataFilesOnDisk) {
  TempFolder folder;
  // The second entry is scrambled. It is reached below by an upper-case query, which the lookup
  // lowers.
  const std::string path = folder.Write("demo.dat", BuildArchive({{"a.txt", "hi"}, {"b.txt", "there", true}}));

  ASSERT_TRUE(OpenArchive(path));
  EXPECT_EQ(ArchiveState.archivePath, path);
  // Opening from disk sets baseDirectory to the folder that holds the file.
  EXPECT_EQ(ArchiveState.baseDirectory, folder.Path());
  EXPECT_EQ(Extract(FindEntry("B.TXT")), "there");

  // Opening the open file again starts over instead of doubling the list.
  ASSERT_TRUE(OpenArchive(path));
  EXPECT_EQ(ArchiveState.count, 2);
  EXPECT_EQ(ArchiveState.entries.size(), 2u);

  // A missing file changes nothing but the base directory, and says nothing.
  EXPECT_FALSE(OpenArchive(folder.Path() + "missing.dat"));
  EXPECT_EQ(ArchiveState.count, 2);
  EXPECT_EQ(ArchiveState.archivePath, path);
  // A failed open sets the base directory back to ProgramDir and leaves the earlier archive open.
  EXPECT_EQ(ArchiveState.baseDirectory, ProgramDir());

  // Closing keeps the base directory and the name map.
  ASSERT_TRUE(OpenArchive(path));
  CloseArchive();
  EXPECT_EQ(ArchiveState.count, 0);
  EXPECT_EQ(ArchiveState.archivePath, "");
  EXPECT_EQ(ArchiveState.baseDirectory, folder.Path());
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ArchiveTest, AFolderIsNotADataFile) {
  TempFolder folder;
  // Writing a file inside x.dat makes x.dat a folder. Opening it then fails quietly, as a missing
  // file does.
  folder.Write("x.dat\\inside.txt", "");
  EXPECT_FALSE(OpenArchive(folder.Path() + "x.dat"));
  EXPECT_TRUE(dialogs.shown.empty());
}

#ifdef _WIN32
TEST_F(ArchiveTest, ADataFileThatCannotBeOpenedIsReported) {
  TempFolder folder;
  const std::string path = folder.Write("demo.dat", kExample);
  // A handle opened with no sharing makes the reader's own open fail although the file exists.
  // Unlike a missing file, this shows kUnreadable and leaves archivePath empty.
  HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);  // no sharing
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(OpenArchive(path));
  CloseHandle(held);
  EXPECT_EQ(dialogs.shown, (std::vector<RecordedDialog>{{DialogKind::Notice, kUnreadable}}));
  EXPECT_EQ(ArchiveState.archivePath, "");
}
#endif
