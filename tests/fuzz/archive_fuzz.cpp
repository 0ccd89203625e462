// Opens arbitrary bytes as a data file and extracts every entry it lists,
// through the checksum block's parser and the content check. Whatever the
// bytes, nothing may crash, leak or read outside them, and only checked
// content comes out of a file with checksums.
#include <cstddef>
#include <cstdint>
#include <string>

#include "pack/archive.h"
#include "pack/checksums.h"
#include "platform/dialogs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (SetDialogSink([](DialogKind, const std::wstring&) {}), true);
  (void)quiet;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    if (OpenArchiveFrom("C:\\fuzz.dat", std::make_unique<MemoryStream>(bytes))) {
      for (int i = 0; i < ArchiveState.count; ++i) {
        MemoryStream content;
        try {
          ExtractEntry(content, i);
        } catch (const DamagedData&) {
          continue;
        }
        if (content.Size() != EntryAt(i).size) __builtin_trap();
        if (!ArchiveState.checksums.empty() &&
            Sha256::Of(content.Bytes()) != ArchiveState.checksums[static_cast<size_t>(i)]) {
          __builtin_trap();
        }
      }
      FindEntry("options.setup.txt");
    }
  } catch (const DamagedData&) {
    if (ArchiveState.stream) __builtin_trap();  // a refused file is closed
  }
  CloseArchive();
  return 0;
}
