// Data files with checksums and one damaged entry, for the tests of what
// the installer does with them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pack/archive_writer.h"
#include "pack/block_table.h"
#include "pack/format.h"
#include "pack/memory_stream.h"

// The data file of these entries, with checksums, where the last byte of
// the (non-empty) entry `name` is changed.
inline std::string DamagedArchive(const std::vector<MemoryEntry>& entries, std::string_view name) {
  std::string file = BuildArchive(entries, Checksums::Yes);
  // Contents are stored in entry order after the header.
  size_t end = format::kHeaderSize;
  for (const MemoryEntry& entry : entries) {
    end += entry.content.size();
    if (entry.name == name) break;
  }
  file[end - 1] ^= 0x20;
  return file;
}

inline std::string DamagedText(std::string_view what) {
  return "Файл с данными повреждён: " + std::string(what) + ". Получите новую копию установки.";
}

// Text that compresses: numbered lines, `size` bytes of them.
inline std::string CompressibleText(size_t size, std::string_view word = "line") {
  std::string text;
  text.reserve(size + 32);
  for (size_t i = 0; text.size() < size; ++i) text += std::string(word) + " " + std::to_string(i * 7919 % 100003) + "\n";
  text.resize(size);
  return text;
}

// The blocks of a compressed data file, as its table lists them.
inline std::vector<Block> BlocksOf(const std::string& file) {
  MemoryStream stream(file);
  // The table ends where the checksum block starts: at the trailer's
  // length before the directory.
  const auto directory = format::ReadLittleEndian<int64_t>(reinterpret_cast<const unsigned char*>(file.data()) + 7);
  const auto checksumsLength = format::ReadLittleEndian<uint32_t>(reinterpret_cast<const unsigned char*>(
      file.data() + directory - format::kChecksumsTrailerSize));
  std::vector<Block> blocks;
  ReadBlockTable(stream, directory - checksumsLength, blocks);
  return blocks;
}

// The compressed data file of these entries with one byte changed in the
// middle of block `index`'s packed bytes.
inline std::string DamagedBlock(const std::vector<MemoryEntry>& entries, const Compression& compression, size_t index) {
  std::string file = BuildArchive(entries, Checksums::Yes, compression);
  const Block block = BlocksOf(file).at(index);
  file[static_cast<size_t>(block.fileOffset) + block.packedSize / 2] ^= 0x55;
  return file;
}
