/*
 * Reads and writes the table that ends a compressed data file: one fixed-size record per block
 * (method byte, plain size, packed size), then the count and a magic. The reader walks the records
 * in order and gives each block the file and plain offsets that the writer leaves out. It accepts
 * the table only if the packed bytes run from the header exactly to the table's start.
 */
#include "pack/block_table.h"

#include <algorithm>

namespace {

// A stored block's sizes must match, and an LZMA block must hold more than its properties and
// fewer bytes than its plain data. An unknown method byte falls out of the switch to false.
bool Sound(const Block& block) {
  switch (block.method) {
    case format::BlockMethod::Stored:
      return block.packedSize == block.plainSize;
    case format::BlockMethod::Lzma:
      return block.packedSize > format::kLzmaPropertiesSize && block.packedSize < block.plainSize;
  }
  return false;
}

}  // namespace

bool ReadBlockTable(ReadStream& stream, int64_t end, std::vector<Block>& blocks) {
  unsigned char trailer[format::kBlocksTrailerSize];
  const int64_t trailerStart = end - static_cast<int64_t>(sizeof trailer);
  // A file too short to hold the header and the trailer has no table.
  if (trailerStart < static_cast<int64_t>(format::kHeaderSize)) return false;
  stream.Seek(trailerStart);
  if (stream.Read(trailer, sizeof trailer) != sizeof trailer ||
      !std::equal(format::kBlocksMagic.begin(), format::kBlocksMagic.end(), trailer + sizeof(uint32_t))) {
    return false;
  }
  // A count beyond what lies between the header and the trailer is refused
  // before anything is allocated for it.
  const auto count = format::ReadLittleEndian<uint32_t>(trailer);
  const int64_t room = trailerStart - static_cast<int64_t>(format::kHeaderSize);
  if (count > room / static_cast<int64_t>(format::kBlockRecordSize)) return false;
  const int64_t tableStart = trailerStart - int64_t{count} * static_cast<int64_t>(format::kBlockRecordSize);
  std::string records(count * format::kBlockRecordSize, '\0');
  stream.Seek(tableStart);
  if (stream.Read(records.data(), records.size()) != records.size()) return false;

  blocks.assign(count, {});
  // Packed bytes start right after the header, and each block begins where the one before ended.
  // With packed sizes 100 and 50, the blocks lie at kHeaderSize and kHeaderSize+100, and the table
  // must start at kHeaderSize+150.
  int64_t fileOffset = format::kHeaderSize;
  int64_t plainOffset = 0;
  const auto* at = reinterpret_cast<const unsigned char*>(records.data());
  for (Block& block : blocks) {
    block.method = static_cast<format::BlockMethod>(at[0]);
    block.plainSize = format::ReadLittleEndian<uint32_t>(at + 1);
    block.packedSize = format::ReadLittleEndian<uint32_t>(at + 5);
    at += format::kBlockRecordSize;
    if (block.plainSize == 0 || block.plainSize > format::kMaxBlockSize || !Sound(block)) return false;
    block.fileOffset = fileOffset;
    block.plainOffset = plainOffset;
    fileOffset += block.packedSize;
    plainOffset += block.plainSize;
  }
  return fileOffset == tableStart;
}

std::string BlockTableBytes(const std::vector<Block>& blocks) {
  std::string bytes;
  for (const Block& block : blocks) {
    unsigned char record[format::kBlockRecordSize];
    record[0] = static_cast<unsigned char>(block.method);
    format::WriteLittleEndian(block.plainSize, record + 1);
    format::WriteLittleEndian(block.packedSize, record + 5);
    bytes.append(reinterpret_cast<const char*>(record), sizeof record);
  }
  unsigned char count[sizeof(uint32_t)];
  format::WriteLittleEndian(static_cast<uint32_t>(blocks.size()), count);
  bytes.append(reinterpret_cast<const char*>(count), sizeof count);
  bytes.append(format::kBlocksMagic.begin(), format::kBlocksMagic.end());
  return bytes;
}

// Zero for no blocks; otherwise the last block's plainOffset plus its plainSize, which relies on
// offsets filled in as ReadBlockTable does.
int64_t PlainStreamSize(const std::vector<Block>& blocks) {
  return blocks.empty() ? 0 : blocks.back().plainOffset + blocks.back().plainSize;
}
