// Compressed data files: what the writer makes of entries, what the reader
// gives back, and what it refuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <random>

#include "pack/archive.h"
#include "pack/archive_writer.h"
#include "pack/block_plan.h"
#include "pack/checksums.h"
#include "pack/format.h"
#include "pack/lzma_block.h"
#include "support/damaged_archive.h"
#include "support/dialog_recorder.h"

#define WIN32_LEAN_AND_MEAN
#include <LzmaEnc.h>

#include "pack/lzma_allocator.h"

namespace {

// Small blocks, so that a few hundred KiB take several.
constexpr size_t kBlock = 64 << 10;
constexpr Compression kCompressed{true, 2, kBlock};

std::string RandomBytes(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

// Entries that cover what a payload holds: small text, an empty file,
// scrambled content, bytes that do not compress, and a file larger than a
// block that starts inside one.
std::vector<MemoryEntry> Payload() {
  return {
      {"options.setup.txt", "name=Demo"},
      {"readme.txt", CompressibleText(100000, "readme")},
      {"empty.txt", ""},
      {"secret.bin", CompressibleText(5000, "secret"), true},
      {"media\\noise.png", RandomBytes(3 * kBlock, 1)},
      {"bin\\big.dll", CompressibleText(5 * kBlock + 1234, "code")},
      {"bin\\tail.dll", RandomBytes(1000, 2) + CompressibleText(30000)},
  };
}

class CompressedArchiveTest : public testing::Test {
 protected:
  void TearDown() override { CloseArchive(); }

  bool OpenBytes(std::string bytes) {
    return OpenArchiveFrom("C:\\Setup\\data.dat", std::make_unique<MemoryStream>(std::move(bytes)));
  }

  // The entry's content through the installation's reader, checked.
  std::string Read(int position, size_t pieceSize = 256 << 10) {
    std::string content;
    EntryCheck check(position);
    ReadEntryChunks(position, pieceSize, [&](std::string_view piece) {
      check.Add(piece);
      content += piece;
    });
    check.Finish();
    return content;
  }

  DialogRecorder dialogs;
};

}  // namespace

TEST_F(CompressedArchiveTest, GivesTheEntriesOfTheStoredFileWhateverTheOrderOfReading) {
  const std::vector<MemoryEntry> entries = Payload();
  const std::string stored = BuildArchive(entries, Checksums::Yes);
  const std::string compressed = BuildArchive(entries, Checksums::Yes, kCompressed);
  EXPECT_LT(compressed.size(), stored.size() / 2);
  // What compresses is LZMA, the noise is stored as it is.
  const std::vector<Block> blocks = BlocksOf(compressed);
  ASSERT_EQ(blocks.size(), 11u);
  EXPECT_EQ(blocks[0].method, format::BlockMethod::Lzma);
  EXPECT_EQ(blocks[3].method, format::BlockMethod::Stored);
  EXPECT_EQ(blocks[0].plainSize, kBlock);

  ASSERT_TRUE(OpenBytes(compressed));
  EXPECT_TRUE(ArchiveState.identity);
  ASSERT_EQ(ArchiveState.count, static_cast<int>(entries.size()));
  // In order, backwards, and in pieces that straddle blocks.
  for (int i = 0; i < ArchiveState.count; ++i) EXPECT_EQ(Read(i), entries[i].content) << entries[i].name;
  for (int i = ArchiveState.count; i-- > 0;) EXPECT_EQ(Read(i, 3 << 20), entries[i].content) << entries[i].name;
  MemoryStream options;
  ExtractEntry(options, FindEntry("options.setup.txt"));
  EXPECT_EQ(options.Bytes(), "name=Demo");
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(CompressedArchiveTest, AReaderOfThePlainFormatRefusesItAtTheSignature) {
  const std::string compressed = BuildArchive({{"a.txt", "hi"}}, Checksums::Yes, kCompressed);
  // What a reader of the plain format checks first, and all it can check
  // before it would take compressed bytes for a file.
  EXPECT_NE(compressed.substr(0, 3), std::string("BMA"));
  EXPECT_EQ(compressed.substr(0, 3), std::string("BMZ"));
  EXPECT_EQ(BuildArchive({{"a.txt", "hi"}}, Checksums::Yes).substr(0, 3), "BMA");  // stored: as ever
  EXPECT_THROW(BuildArchive({{"a.txt", "hi"}}, Checksums::No, kCompressed), PackError);
  for (const size_t blockSize : {size_t{0}, format::kMaxBlockSize + 1}) {
    EXPECT_THROW(BuildArchive({{"a.txt", "hi"}}, Checksums::Yes, {true, 2, blockSize}), PackError) << blockSize;
  }
}

namespace {

// The bytes of a file that lost its end after it was opened, as when a
// download is overwritten while the installer reads it.
class CutStream : public MemoryStream {
 public:
  using MemoryStream::MemoryStream;
  size_t Read(void* buffer, size_t count) override {
    if (cut) count = std::min<size_t>(count, static_cast<size_t>(std::max<int64_t>(0, *cut - Position())));
    return MemoryStream::Read(buffer, count);
  }
  std::optional<int64_t> cut;
};

}  // namespace

// Inside an LZMA block, which its thread reads, and inside a stored one,
// which the reader reads itself.
TEST_F(CompressedArchiveTest, AFileCutShortWhileItIsReadFailsAsAReadError) {
  const std::vector<MemoryEntry> entries = Payload();
  const std::string bytes = BuildArchive(entries, Checksums::Yes, kCompressed);
  const std::vector<Block> blocks = BlocksOf(bytes);
  ASSERT_EQ(blocks[6].method, format::BlockMethod::Lzma);
  ASSERT_EQ(blocks[3].method, format::BlockMethod::Stored);
  for (const auto& [entry, block] : {std::pair{5, 6}, std::pair{4, 3}}) {
    SCOPED_TRACE(entries[static_cast<size_t>(entry)].name);
    auto stream = std::make_unique<CutStream>(bytes);
    CutStream& file = *stream;
    ASSERT_TRUE(OpenArchiveFrom("C:\\Setup\\data.dat", std::move(stream)));
    file.cut = blocks[static_cast<size_t>(block)].fileOffset + 1;
    try {
      Read(entry);
      ADD_FAILURE() << "no failure";
    } catch (const DamagedData&) {
      ADD_FAILURE() << "taken for damage";
    } catch (const Failure& failure) {
      EXPECT_STREQ(failure.what(), "Stream read error");
    }
    CloseArchive();
  }
}

TEST_F(CompressedArchiveTest, ADamagedBlockNamesTheEntryItHolds) {
  // Block 7 lies inside big.dll, which the entry after it does not need.
  const std::vector<MemoryEntry> entries = Payload();
  ASSERT_TRUE(OpenBytes(DamagedBlock(entries, kCompressed, 7)));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Read(i), entries[i].content);
  try {
    Read(5);
    ADD_FAILURE() << "no failure";
  } catch (const DamagedData& damaged) {
    EXPECT_EQ(damaged.Subject(), "bin\\big.dll");
  }
  EXPECT_EQ(Read(6), entries[6].content);
  // Refused as it is decoded, before any checksum is asked.
  EXPECT_THROW(ReadEntryChunks(5, 1 << 20, [](std::string_view) {}), DamagedData);
  std::string byte(1, '\0');
  EXPECT_FALSE(ArchiveState.blocks->Read(7 * kBlock, byte.data(), 1));
  EXPECT_TRUE(ArchiveState.blocks->Read(6 * kBlock, byte.data(), 1));
}

TEST_F(CompressedArchiveTest, RefusesADamagedBlockTableAtOnce) {
  const std::string file = BuildArchive(Payload(), Checksums::Yes, kCompressed);
  const std::vector<Block> blocks = BlocksOf(file);
  const size_t table = static_cast<size_t>(blocks.back().fileOffset + blocks.back().packedSize);
  const size_t trailer = table + blocks.size() * format::kBlockRecordSize;
  const auto changed = [&](size_t at, std::string bytes) { return std::string(file).replace(at, bytes.size(), bytes); };
  const auto le32 = [](uint32_t value) {
    std::string bytes(4, '\0');
    format::WriteLittleEndian(value, reinterpret_cast<unsigned char*>(bytes.data()));
    return bytes;
  };
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"no checksums", changed(3, std::string(4, '\0'))},
      {"an unknown method", changed(table, "\x07")},
      {"a block that claims a huge size", changed(table + 1, le32(0x7FFFFFFF))},
      {"a block one byte beyond the largest", changed(table + 1, le32(format::kMaxBlockSize + 1))},
      {"an empty block", changed(table + 1, le32(0))},
      {"a stored block of another packed size", changed(table + 3 * 9 + 5, le32(blocks[3].packedSize - 1))},
      {"an LZMA block as large as its plain bytes", changed(table + 5, le32(blocks[0].plainSize))},
      {"a count beyond the file", changed(trailer, le32(0x10000000))},
      {"one block fewer", changed(trailer, le32(10))},
      {"the trailer's mark", changed(trailer + 4, "X")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      OpenBytes(c.bytes);
      ADD_FAILURE() << "opened";
    } catch (const DamagedData& damaged) {
      EXPECT_EQ(damaged.Subject(), "data.dat");
    }
    EXPECT_EQ(ArchiveState.count, 0);
  }
  EXPECT_TRUE(dialogs.shown.empty());
}

namespace {

// `plain` through the SDK's coder with other properties than the packer's.
std::string EncodeWith(std::string_view plain, int lc, int lp) {
  CLzmaEncProps properties;
  LzmaEncProps_Init(&properties);
  properties.lc = lc, properties.lp = lp;
  std::string packed(plain.size() + 1024, '\0');
  SizeT size = packed.size() - 5, propertiesSize = 5;
  EXPECT_EQ(LzmaEncode(reinterpret_cast<Byte*>(packed.data() + 5), &size, reinterpret_cast<const Byte*>(plain.data()),
                       plain.size(), &properties, reinterpret_cast<Byte*>(packed.data()), &propertiesSize, 0, nullptr,
                       &lzmaAllocator, &lzmaAllocator),
            SZ_OK);
  packed.resize(5 + size);
  return packed;
}

struct Decoded {
  bool ok = false;
  std::string plain;
  size_t read = 0;  // packed bytes the decoder asked for
};

Decoded Decode(const std::string& packed, size_t plainSize) {
  Decoded result;
  result.plain.assign(plainSize, '\0');
  result.ok = DecodeLzmaBlock(
      [&](char* buffer, size_t capacity) {
        const size_t n = std::min(capacity, packed.size() - result.read);
        std::copy_n(packed.data() + result.read, n, buffer);
        result.read += n;
        return n;
      },
      result.plain.data(), plainSize);
  return result;
}

}  // namespace

TEST(LzmaBlockTest, DecodesOnlyBlocksOfItsSizeAndBoundedProperties) {
  const std::string plain = CompressibleText(200000);
  const std::string packed = EncodeLzmaBlock(plain);
  ASSERT_FALSE(packed.empty());
  EXPECT_TRUE(EncodeLzmaBlock(RandomBytes(4096, 3)).empty());  // stored instead
  EXPECT_EQ(Decode(packed, plain.size()).plain, plain);
  EXPECT_TRUE(Decode(packed, plain.size()).ok);
  EXPECT_EQ(Decode(packed, 1000).plain, plain.substr(0, 1000));  // a prefix decodes as what it is
  EXPECT_FALSE(Decode(packed.substr(0, packed.size() / 2), plain.size()).ok);  // cut short
  EXPECT_FALSE(Decode(packed.substr(0, 3), 0).ok);                             // not even its properties
  std::string badProperties = packed;
  badProperties[0] = static_cast<char>(9 * 5 * 5);  // pb 5
  EXPECT_FALSE(Decode(badProperties, plain.size()).ok);
  // The coder's tables grow with lc + lp: a block may ask for 4 at most.
  EXPECT_TRUE(Decode(EncodeWith(plain, 4, 0), plain.size()).ok);
  EXPECT_FALSE(Decode(EncodeWith(plain, 4, 1), plain.size()).ok);
  EXPECT_FALSE(Decode(EncodeWith(plain, 8, 4), plain.size()).ok);
  // Damaged, it stops at its first error rather than read on to its end.
  const std::string noise = RandomBytes(4 << 20, 4);
  const Decoded damaged = Decode(packed.substr(0, 5) + std::string(1, '\0') + noise, 16 << 20);
  EXPECT_FALSE(damaged.ok);
  EXPECT_LT(damaged.read, noise.size());
}

TEST(BlockPlanTest, KeepsFilesAndRunsOfSimilarNamesInOneBlockWhereTheyFit) {
  struct Case {
    const char* what;
    std::vector<PlannedEntry> entries;
    std::vector<bool> breaks;
  };
  const Case cases[] = {
      {"a file that fits what is left", {{"a.txt", 60}, {"b.txt", 40}}, {false, false}},
      {"a file that does not", {{"a.txt", 60}, {"b.txt", 41}}, {false, true}},
      {"a file larger than a block", {{"a.txt", 60}, {"b.bin", 150}, {"c.txt", 95}}, {false, false, true}},
      {"a run that fits one block",
       {{"a.txt", 50}, {"bin\\d3dx9_24.dll", 20}, {"bin\\D3DX9_25.dll", 20}, {"bin\\d3dx9_26.dll", 20}},
       {false, true, false, false}},
      {"a run larger than a block",
       {{"a.txt", 50}, {"x1.dll", 60}, {"x2.dll", 60}, {"y.dll", 40}},
       {false, false, false, true}},
      {"names that differ in more than digits", {{"a.txt", 50}, {"b1.dll", 30}, {"c1.dll", 30}}, {false, false, true}},
      {"a block filled to its end", {{"a.txt", 100}, {"b.txt", 100}}, {false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(BlockBreaks(c.entries, 100), c.breaks);
  }
}
