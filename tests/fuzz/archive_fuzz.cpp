// Opens arbitrary bytes as a data file and extracts every entry it lists.
// Whatever the bytes, nothing may crash, leak or read outside them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "pack/archive.h"
#include "platform/dialogs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (SetDialogSink([](DialogKind, const std::wstring&) {}), true);
  (void)quiet;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (OpenArchiveFrom("C:\\fuzz.dat", std::make_unique<MemoryStream>(bytes))) {
    for (int i = 0; i < ArchiveState.count; ++i) {
      MemoryStream content;
      ExtractEntry(content, i);
      if (content.Size() != EntryAt(i).size) __builtin_trap();
    }
    FindEntry("options.setup.txt");
  }
  CloseArchive();
  return 0;
}
