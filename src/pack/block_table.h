// The block table of a compressed data file (format.h): where each block's
// packed bytes lie, and which part of the plain stream they hold.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pack/format.h"
#include "platform/stream.h"

struct Block {
  format::BlockMethod method = format::BlockMethod::Stored;
  uint32_t plainSize = 0;
  uint32_t packedSize = 0;
  int64_t fileOffset = 0;   // of its packed bytes
  int64_t plainOffset = 0;  // of its first byte in the plain stream
};

// Reads the table that ends at `end`. False unless it is whole and sound:
// known methods, blocks of 1 to kMaxBlockSize plain bytes, LZMA blocks
// smaller than their plain bytes, stored ones exactly as large, and packed
// bytes that fill the file from the header to the table without a gap.
bool ReadBlockTable(ReadStream& stream, int64_t end, std::vector<Block>& blocks);

// The table as the writer stores it; the blocks' offsets are not stored.
std::string BlockTableBytes(const std::vector<Block>& blocks);

// The plain stream's size: where the last block ends.
int64_t PlainStreamSize(const std::vector<Block>& blocks);
