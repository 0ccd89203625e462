// The data file's byte layout, shared by the reader and the writer so the
// two cannot drift apart.
//
//   header     "BMA", 4 reserved bytes, int64 directory offset     (15 bytes)
//   contents   each entry's bytes, one contiguous run per entry
//   directory  entries packed up to the end of the file, no count:
//              uint8 L, L name bytes, int32 size, int32 offset, uint8 flag
//
// All integers are little-endian; offsets count from the file's first byte.
//
// Checksums. A data file may carry the SHA-256 of every entry's plain
// content in a block that the format above never leads a reader to: it
// lies between the last content and the directory, and no entry points
// into it. The header's reserved bytes say that it is there, and a trailer
// at its end, just before the directory, says where it starts; the two
// must agree, so that no single damaged byte makes the checks vanish.
//
//   block      uint32 version, uint32 count, then one record per entry in
//              directory order: uint8 L, L name bytes, int32 size, SHA-256
//   trailer    uint32 length of block and trailer, "BMAchecksums"
//
// The bytes from the block's first to the end of the file (block, trailer
// and directory) are the file's identity: their SHA-256 names exactly this
// set of entries, names and contents.
//
// Compressed data files. Their signature is "BMZ", so that a reader of the
// plain format refuses one at once rather than install compressed bytes as
// the files. The entries' stored bytes form one plain stream, in which an
// entry's offset and size count; the stream is cut into blocks of at most
// kMaxBlockSize bytes, each compressed on its own, so that blocks decode
// in parallel, or stored as it is where compression does not shrink it.
//
//   header     "BMZ", "SHA2", int64 directory offset
//   contents   the blocks' packed bytes, one after another
//   blocks     one record per block, in order: uint8 method, uint32 plain
//              size, uint32 packed size; then uint32 count, "BMZblocklist"
//   checksums  as above, always present
//   directory  as above, offsets in the plain stream
//
// An LZMA block's packed bytes are the coder's 5 bytes of properties, then
// its stream, without an end mark.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace format {

constexpr std::array<char, 3> kSignature = {'B', 'M', 'A'};
constexpr size_t kReservedSize = 4;
constexpr size_t kHeaderSize = kSignature.size() + kReservedSize + sizeof(int64_t);
static_assert(kHeaderSize == 15);

// Name length byte, then after the name: size, offset and flag.
constexpr size_t kEntryFixedSize = 1 + sizeof(int32_t) + sizeof(int32_t) + 1;
static_assert(kEntryFixedSize == 10);
constexpr size_t kMaxNameLength = 255;

// Offsets and sizes are signed 32-bit: nothing may reach 2 GiB.
constexpr int64_t kMaxFileSize = INT32_MAX;

constexpr std::array<char, 4> kChecksumsMark = {'S', 'H', 'A', '2'};
static_assert(kChecksumsMark.size() == kReservedSize);
constexpr uint32_t kChecksumsVersion = 1;
constexpr std::array<char, 12> kChecksumsMagic = {'B', 'M', 'A', 'c', 'h', 'e', 'c', 'k', 's', 'u', 'm', 's'};
constexpr size_t kChecksumsTrailerSize = sizeof(uint32_t) + kChecksumsMagic.size();
constexpr size_t kChecksumsHeadSize = 2 * sizeof(uint32_t);
constexpr size_t kDigestSize = 32;
// Name length byte, then after the name: size and digest.
constexpr size_t kChecksumRecordFixedSize = 1 + sizeof(int32_t) + kDigestSize;

constexpr std::array<char, 3> kCompressedSignature = {'B', 'M', 'Z'};
// Two blocks of this size, one per decoding thread, are what a compressed data
// file costs the installer in memory; on real programs they pack within 5 %
// of one solid stream with an 8 MiB dictionary (README: "Compression").
constexpr size_t kMaxBlockSize = 16 << 20;
enum class BlockMethod : uint8_t { Stored = 0, Lzma = 1 };
constexpr size_t kBlockRecordSize = 1 + 2 * sizeof(uint32_t);
constexpr std::array<char, 12> kBlocksMagic = {'B', 'M', 'Z', 'b', 'l', 'o', 'c', 'k', 'l', 'i', 's', 't'};
constexpr size_t kBlocksTrailerSize = sizeof(uint32_t) + kBlocksMagic.size();
constexpr size_t kLzmaPropertiesSize = 5;

constexpr uint8_t kScrambledFlag = 1;
// Scrambled contents are XOR-ed byte by byte with this key; XOR is its own
// inverse, so scrambling and descrambling are the same operation.
constexpr uint8_t kScrambleKey = 0xBD;

template <typename Int>
Int ReadLittleEndian(const unsigned char* bytes) {
  using Unsigned = std::make_unsigned_t<Int>;
  Unsigned value = 0;
  for (size_t i = sizeof(Int); i-- > 0;) value = static_cast<Unsigned>((value << 8) | bytes[i]);
  return static_cast<Int>(value);
}

template <typename Int>
void WriteLittleEndian(Int value, unsigned char* bytes) {
  auto bits = static_cast<std::make_unsigned_t<Int>>(value);
  for (size_t i = 0; i < sizeof(Int); ++i, bits >>= 8) bytes[i] = static_cast<unsigned char>(bits & 0xFF);
}

inline void Scramble(char* bytes, size_t count) {
  // Eight bytes at a time: the loop then runs at memory speed.
  constexpr uint64_t kWideKey = 0x0101010101010101ull * kScrambleKey;
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    word ^= kWideKey;
    std::memcpy(bytes + i, &word, 8);
  }
  for (; i < count; ++i) bytes[i] = static_cast<char>(bytes[i] ^ kScrambleKey);
}

}  // namespace format
