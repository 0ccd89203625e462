// Data files with checksums and one damaged entry, for the tests of what
// the installer does with them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pack/archive_writer.h"
#include "pack/format.h"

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
