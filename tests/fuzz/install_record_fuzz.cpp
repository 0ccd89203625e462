// Any bytes as the body of an install record, with the digest it needs:
// the uninstaller, running elevated, reads the record from a folder, and
// whatever it accepts must name only plain names below that folder and
// read back the same once written.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "pack/entry_name.h"
#include "pack/install_record.h"
#include "pack/sha256.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  const std::string text = body + "sha256\t" + HexDigest(Sha256::Of(body)) + "\n";
  const std::optional<InstallRecord> record = ParseInstallRecord(text);
  if (!record) return 0;
  for (const auto* names : {&record->files, &record->folders}) {
    for (const std::string& name : *names) {
      if (!IsSafeEntryName(name)) __builtin_trap();
    }
  }
  const std::optional<InstallRecord> again = ParseInstallRecord(InstallRecordText(*record));
  if (!again || again->files != record->files || again->folders != record->folders || again->key != record->key ||
      again->name != record->name || again->language != record->language) {
    __builtin_trap();
  }
  return 0;
}
