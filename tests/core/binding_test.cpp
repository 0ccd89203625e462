/*
 * Tests binding a Windows program to its data files. BoundProgram writes a binding block into the
 * program's .setupid section that names each data file by its identity. For Inside, the block
 * instead records where an appended data file sits. UninstallerProgram strips a program back to
 * its sections. MinimalProgram builds the smallest PE32+ image the binder reads, BindingOf parses
 * the block back from file offset 0x200, and FailureOf turns BindError into text so refusals
 * compare as strings.
 */
#include "pack/binding.h"

#include <gtest/gtest.h>

#include "pack/archive.h"
#include "pack/archive_writer.h"
#include "pack/format.h"
#include "pack/memory_stream.h"

namespace {

// Writes a little-endian 32-bit value at byte `at`. The string must already hold at + 4 bytes.
void Put32(std::string& bytes, size_t at, uint32_t value) {
  format::WriteLittleEndian(value, reinterpret_cast<unsigned char*>(bytes.data()) + at);
}

// The least of a 64-bit Windows program that binding reads: the headers
// and one section, ".setupid", that holds a binding block as built.
constexpr size_t kBlockAt = 0x200, kRawSize = 0x900;
// blockSize lets a test give the section only kBlockSize bytes of block, which is the room of a
// program that takes one data file.
std::string MinimalProgram(uint32_t blockSize = binding::kBlockCapacity) {
  std::string file(kBlockAt + kRawSize, '\0');
  file[0] = 'M', file[1] = 'Z';
  // The value at 0x3C points at the PE signature at 0x40. The file header follows at 0x44, so 0x46
  // is its section count and 0x54 the optional header's size.
  Put32(file, 0x3C, 0x40);
  file.replace(0x40, 4, std::string("PE\0\0", 4));
  file[0x46] = 1;       // one section
  file[0x54] = '\xF0';  // the optional header's size: PE32+ with 16 directories
  // The optional header starts at 0x58 with magic 0x20B, which means PE32+. The section table
  // follows it at 0x58 + 0xF0 = 0x148.
  file[0x58] = 0x0B, file[0x59] = 0x02;
  const size_t section = 0x58 + 0xF0;
  file.replace(section, 8, ".setupid");
  Put32(file, section + 8, blockSize);  // size in memory: the program's block
  // SizeOfRawData is 0x900 and PointerToRawData is 0x200, so the section fills the file from 0x200
  // to its end at 0xB00.
  Put32(file, section + 16, kRawSize);
  Put32(file, section + 20, kBlockAt);
  // The block is written from a default Binding, so every test starts from an unbound program.
  binding::Write(Binding{}, reinterpret_cast<unsigned char*>(file.data()) + kBlockAt, blockSize);
  return file;
}

// Parses the block at 0x200 with full capacity. The test fails if it does not parse.
Binding BindingOf(const std::string& program) {
  Binding found;
  EXPECT_TRUE(binding::Parse(reinterpret_cast<const unsigned char*>(program.data()) + kBlockAt,
                             binding::kBlockCapacity, found));
  return found;
}

std::string FailureOf(std::string program, const std::vector<std::string>& volumes,
                      BindingKind kind = BindingKind::Bound) {
  // The MemoryStreams are copied from the volume bytes, and `data` holds their addresses.
  // `streams` is never resized, so those addresses stay valid through the call. The function
  // returns the error text, or "bound" when binding succeeds.
  std::vector<MemoryStream> streams(volumes.begin(), volumes.end());
  std::vector<ReadStream*> data;
  for (MemoryStream& stream : streams) data.push_back(&stream);
  try {
    BoundProgram(std::move(program), data, kind);
  } catch (const BindError& error) {
    return error.what();
  }
  return "bound";
}

// Built with checksums, which binding requires of every data file.
const std::string kData = BuildArchive({{"options.setup.txt", "name=Demo"}, {"a.txt", "A"}}, Checksums::Yes);

}  // namespace

TEST(Binding, BoundNamesTheDataFileByItsIdentity) {
  MemoryStream data(kData);
  // Binding writes into the program's own bytes and keeps its size. The stored identity must equal
  // ReadIdentity of a fresh stream over the same data.
  const std::string bound = BoundProgram(MinimalProgram(), data, BindingKind::Bound);
  EXPECT_EQ(bound.size(), MinimalProgram().size());
  const Binding binding = BindingOf(bound);
  EXPECT_EQ(binding.kind, BindingKind::Bound);
  MemoryStream again(kData);
  EXPECT_EQ(binding.identity, ReadIdentity(again));
}

// The volumes of a payload too big for one data file, in order; the
// first is the one a program bound before volumes existed reads.
TEST(Binding, BoundNamesEveryVolumeInOrder) {
  const std::string second = BuildArchive({{"b.txt", "B"}}, Checksums::Yes);
  const std::string third = BuildArchive({{"c.txt", "C"}}, Checksums::Yes);
  MemoryStream streams[] = {MemoryStream(kData), MemoryStream(second), MemoryStream(third)};
  const Binding binding = BindingOf(BoundProgram(MinimalProgram(), {&streams[0], &streams[1], &streams[2]},
                                                 BindingKind::Bound));
  ASSERT_EQ(binding.VolumeCount(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(binding.VolumeIdentity(i), ReadIdentity(streams[i]));
  Binding first;
  // Binding a single volume writes the first identity within the first kBlockSize bytes. Parsing
  // with only that size therefore gives the same identity as the three-volume block.
  ASSERT_TRUE(binding::Parse(reinterpret_cast<const unsigned char*>(BoundProgram(MinimalProgram(), streams[0],
                                                                                 BindingKind::Bound)
                                                                        .data()) +
                                 kBlockAt,
                             binding::kBlockSize, first));
  EXPECT_EQ(first.identity, binding.identity);

  // A block that says it names more volumes than it holds is refused.
  unsigned char block[binding::kBlockCapacity];
  ASSERT_TRUE(binding::Write(binding, block, sizeof block));
  // Three volumes need more room than BlockSizeFor(2), so parsing with that size fails.
  EXPECT_FALSE(binding::Parse(block, binding::BlockSizeFor(2), first));
  format::WriteLittleEndian(uint32_t{binding::kMaxVolumes}, block + binding::kBlockSize);
  EXPECT_FALSE(binding::Parse(block, sizeof block, first));
}

TEST(Binding, InsideCarriesTheDataFileAfterTheSections) {
  std::string program = MinimalProgram();
  // Cutting 5 bytes leaves the file at 0xAFB. The payload is expected at 0xB00, so the binder pads
  // the program to the next 8-byte boundary before the data.
  program.resize(kBlockAt + kRawSize - 5);  // the next 8-byte boundary is the end
  // The section's raw size must match the shortened file.
  Put32(program, 0x58 + 0xF0 + 16, kRawSize - 5);
  MemoryStream data(kData);
  // BoundProgram returns the program alone, and the caller appends the data file. The block
  // records the data file's offset and size.
  const std::string joined = BoundProgram(program, data, BindingKind::Inside) + kData;
  const Binding binding = BindingOf(joined);
  EXPECT_EQ(binding.kind, BindingKind::Inside);
  EXPECT_EQ(binding.payloadOffset, static_cast<int64_t>(kBlockAt + kRawSize));
  EXPECT_EQ(binding.payloadSize, static_cast<int64_t>(kData.size()));
  // The installer reads it as a data file of its own.
  ASSERT_TRUE(
      OpenArchiveFrom("C:\\Setup.exe", std::make_unique<SliceStream>(std::make_unique<MemoryStream>(joined),
                                                                     binding.payloadOffset, binding.payloadSize)));
  EXPECT_EQ(ArchiveState.identity, binding.identity);
  EXPECT_EQ(ArchiveState.count, 2);
  CloseArchive();
}

TEST(Binding, RefusesWhatItCannotVouchFor) {
  std::string signedProgram = MinimalProgram();
  // In a PE32+ optional header the data directories start at 0x58 + 112, 8 bytes each. Entry 4 is
  // the certificate table, and +4 is its size, so a nonzero size marks the program as signed.
  Put32(signedProgram, 0x58 + 112 + 4 * 8 + 4, 0x800);  // a certificate table
  MemoryStream data(kData);
  const std::string bound = BoundProgram(MinimalProgram(), data, BindingKind::Bound);
  std::string unmarked = MinimalProgram();
  unmarked[kBlockAt] = 'X';
  std::string renamed = MinimalProgram();
  // Changes the section name's second character, so no .setupid section is found.
  renamed[0x58 + 0xF0 + 1] = 'X';
  // One volume more than kMaxVolumes.
  const std::vector<std::string> tooMany(binding::kMaxVolumes + 1, kData);
  struct Case {
    const char* what;
    std::string program;
    std::vector<std::string> volumes;
    std::string error;
    BindingKind kind = BindingKind::Bound;
  };
  // A program built with only kBlockSize bytes of block refuses two volumes but still binds one.
  // Inside refuses more than one volume.
  const Case cases[] = {
      {"no program", "MZ but nothing more", {kData}, "not a Windows program"},
      {"no block section", renamed, {kData}, "not a Setup.exe: it has no section .setupid"},
      {"no marker", unmarked, {kData}, "not a Setup.exe: its binding block has no marker"},
      {"bound already", bound, {kData}, "this Setup.exe is bound already"},
      {"signed", signedProgram, {kData}, "this Setup.exe is signed: bind it first, then sign it"},
      {"data after the sections", MinimalProgram() + "x", {kData}, "this Setup.exe carries data after its sections"},
      {"no checksums", MinimalProgram(), {BuildArchive({{"a.txt", "A"}})},
       "the data file carries no checksums, or is not a data file"},
      {"no data file", MinimalProgram(), {"not a data file"},
       "the data file carries no checksums, or is not a data file"},
      {"a later volume without checksums", MinimalProgram(), {kData, BuildArchive({{"a.txt", "A"}})},
       "the data file carries no checksums, or is not a data file"},
      {"volumes for a program from before volumes", MinimalProgram(binding::kBlockSize), {kData, kData},
       "this Setup.exe installs one data file only; a newer one installs several"},
      {"more volumes than it has room for", MinimalProgram(), tooMany, "an installer installs at most 64 data files"},
      {"volumes inside", MinimalProgram(), {kData, kData},
       "one file carries one data file: bind the installer to its volumes instead", BindingKind::Inside},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FailureOf(c.program, c.volumes, c.kind), c.error);
  }
  // A program from before volumes still binds one data file.
  EXPECT_EQ(FailureOf(MinimalProgram(binding::kBlockSize), {kData}), "bound");
}

// The data file format's offsets are signed 32-bit: the one file that
// carries a data file stays below 2 GiB.
TEST(Binding, InsideStaysBelowTwoGibibytes) {
  class HugeStream : public MemoryStream {
   public:
    // Reports a size of 2^31 without holding those bytes. Signed 32-bit offsets reach only 2^31 -
    // 1, so this is refused before any bytes are read.
    int64_t Size() const override { return int64_t{1} << 31; }
  };
  HugeStream huge;
  try {
    BoundProgram(MinimalProgram(), huge, BindingKind::Inside);
    ADD_FAILURE() << "bound";
  } catch (const BindError& error) {
    EXPECT_STREQ(error.what(),
                 "the installer would reach 2 GiB, the data file format's limit; bound to its data files instead, it "
                 "has no such limit");
  }
}

// The uninstaller is the program's sections alone, whatever it carried:
// no data file, no signature (its directory entry cleared), its block
// saying what it is.
TEST(Binding, TheUninstallerIsTheProgramAlone) {
  MemoryStream data(kData);
  // An Inside program with its payload and the 11 bytes of "a signature" after it. The certificate
  // directory is then pointed at those 11 bytes, as in a signed file.
  std::string joined = BoundProgram(MinimalProgram(), data, BindingKind::Inside) + kData + "a signature";
  Put32(joined, 0x58 + 112 + 4 * 8, static_cast<uint32_t>(joined.size() - 11));
  Put32(joined, 0x58 + 112 + 4 * 8 + 4, 11);
  MemoryStream program(joined);
  const std::string uninstaller = UninstallerProgram(program);
  // Only the 0xB00 bytes of headers and section remain.
  EXPECT_EQ(uninstaller.size(), kBlockAt + kRawSize);
  EXPECT_EQ(BindingOf(uninstaller).kind, BindingKind::Uninstaller);
  EXPECT_EQ(BindingOf(uninstaller).payloadSize, 0);
  // Both the address and the size of the certificate directory entry are zeroed.
  EXPECT_EQ(uninstaller.substr(0x58 + 112 + 4 * 8, 8), std::string(8, '\0'));
  MemoryStream notAProgram("MZ but nothing more");
  EXPECT_THROW(UninstallerProgram(notAProgram), BindError);
}
