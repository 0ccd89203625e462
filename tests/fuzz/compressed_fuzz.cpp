// Arbitrary bytes as a compressed data file, read as the installation
// reads it: entries in pieces, through the blocks decoded ahead on their
// threads, each checked against its checksum; and as one LZMA block of a
// size the first two bytes give. Whatever the bytes, nothing may crash,
// hang, leak or read outside them, and only checked content comes out.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <string>

#include "pack/archive.h"
#include "pack/checksums.h"
#include "pack/lzma_block.h"
#include "platform/dialogs.h"

namespace {

void ReadAsTheInstallationDoes(const std::string& bytes) {
  try {
    if (!OpenArchiveFrom("C:\\fuzz.dat", std::make_unique<MemoryStream>(bytes))) return;
    // Backwards too, so that blocks are asked for out of order.
    for (int n = 0; n < 2 * ArchiveState.count; ++n) {
      const int i = n < ArchiveState.count ? n : 2 * ArchiveState.count - 1 - n;
      std::string content;
      try {
        EntryCheck check(i);
        EntryReader reader(i);
        for (std::string piece; reader.Next(piece, 1000 + static_cast<size_t>(i) * 7);) {
          check.Add(piece);
          content += piece;
        }
        check.Finish();
      } catch (const Failure&) {
        continue;
      }
      if (content.size() != static_cast<size_t>(EntryAt(i).size)) __builtin_trap();
      if (!ArchiveState.checksums.empty() &&
          Sha256::Of(content) != ArchiveState.checksums[static_cast<size_t>(i)]) {
        __builtin_trap();
      }
    }
  } catch (const DamagedData&) {
    if (ArchiveState.stream) __builtin_trap();  // a refused file is closed
  }
  CloseArchive();
}

void DecodeAsOneBlock(const std::string& bytes) {
  if (bytes.size() < 2) return;
  const size_t plainSize = 1 + (static_cast<uint8_t>(bytes[0]) | static_cast<uint8_t>(bytes[1]) << 8) * 16;
  size_t at = 2;
  std::string plain(plainSize, '\0');
  DecodeLzmaBlock(
      [&](char* buffer, size_t capacity) {
        const size_t n = std::min(capacity, bytes.size() - at);
        std::copy_n(bytes.data() + at, n, buffer);
        at += n;
        return n;
      },
      plain.data(), plain.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (SetDialogSink([](DialogKind, const std::wstring&) {}), true);
  (void)quiet;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ReadAsTheInstallationDoes(bytes);
  DecodeAsOneBlock(bytes);
  return 0;
}
