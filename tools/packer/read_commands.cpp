#include <cerrno>
#include <fstream>
#include <iostream>
#include <system_error>

#include "commands.h"
#include "host_names.h"
#include "pack/archive.h"
#include "pack/entry_name.h"
#include "platform/failure.h"
#include "progress.h"

namespace fs = std::filesystem;

namespace {

// Entries are copied in pieces of this size: memory stays bounded.
constexpr size_t kChunkSize = 1 << 20;

// Opens the data file with the installer's own reader; its notices have
// already gone to standard error when this fails.
bool Open(const fs::path& archive, const char* command) {
  if (!fs::is_regular_file(archive)) {
    std::cerr << command << ": no such file: " << Printable(archive) << "\n";
    return false;
  }
  if (!OpenArchive(ReaderPath(archive))) {
    std::cerr << command << ": the installer would reject " << Printable(archive) << "\n";
    return false;
  }
  return true;
}

// The position of the first entry whose name the installer would refuse to
// write, or -1.
int FirstUnsafeEntry() {
  for (int i = 0; i < ArchiveState.count; ++i) {
    if (!IsSafeEntryName(EntryAt(i).name)) return i;
  }
  return -1;
}

}  // namespace

int ListArchive(const fs::path& archive) {
  if (!Open(archive, "list")) return 1;
  for (int i = 0; i < ArchiveState.count; ++i) {
    const TData& entry = EntryAt(i);
    std::cout << entry.name << "\t" << entry.size << "\t" << entry.offset << "\t" << int{entry.flag} << "\n";
  }
  CloseArchive();
  return 0;
}

int VerifyArchive(const fs::path& archive) {
  if (!Open(archive, "verify")) return 1;
  const int unsafe = FirstUnsafeEntry();
  if (unsafe >= 0) {
    std::cerr << "verify: the installer would refuse the name " << EntryAt(unsafe).name << "\n";
    CloseArchive();
    return 1;
  }
  std::cout << Printable(archive) << ": " << ArchiveState.count << " entries, OK\n";
  CloseArchive();
  return 0;
}

int ExtractArchive(const fs::path& archive, const fs::path& folder) {
  if (!Open(archive, "extract")) return 1;
  // Every name is checked before anything is written.
  if (const int unsafe = FirstUnsafeEntry(); unsafe >= 0) {
    std::cerr << "extract: refusing the name " << EntryAt(unsafe).name << "\n";
    CloseArchive();
    return 1;
  }
  uint64_t total = 0;
  for (int i = 0; i < ArchiveState.count; ++i) total += static_cast<uint64_t>(EntryAt(i).size);
  Progress progress("extract", total);
  for (int i = 0; i < ArchiveState.count; ++i) {
    const fs::path to = HostPathOf(folder, EntryAt(i).name);
    std::error_code error;
    fs::create_directories(to.parent_path(), error);
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    try {
      ReadEntryChunks(i, kChunkSize, [&](std::string_view chunk) {
        out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        progress.Advance(chunk.size());
      });
    } catch (const Failure& failure) {
      std::cerr << "extract: cannot read " << EntryAt(i).name << " from " << Printable(archive) << ": "
                << failure.what() << "\n";
      CloseArchive();
      return 1;
    }
    out.close();
    if (!out) {
      std::cerr << "extract: cannot write " << Printable(to) << ": " << std::generic_category().message(errno) << "\n";
      CloseArchive();
      return 1;
    }
  }
  std::cout << ArchiveState.count << " files extracted into " << Printable(folder) << "\n";
  CloseArchive();
  return 0;
}
