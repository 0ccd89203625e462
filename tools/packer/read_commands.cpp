#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iostream>
#include <system_error>

#include "commands.h"
#include "host_names.h"
#include "pack/archive.h"
#include "pack/checksums.h"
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
  try {
    if (OpenArchive(ReaderPath(archive))) return true;
  } catch (const DamagedData&) {
    std::cerr << command << ": " << Printable(archive) << ": the checksum block is damaged\n";
  }
  std::cerr << command << ": the installer would reject " << Printable(archive) << "\n";
  return false;
}

std::string Identity() {
  return ArchiveState.identity ? HexDigest(*ArchiveState.identity) : "none (the data file carries no checksums)";
}

void ReportEntryFailure(const char* command, const fs::path& archive, int position, const Failure& failure) {
  std::cerr << command << ": ";
  if (dynamic_cast<const DamagedData*>(&failure)) {
    std::cerr << "damaged: " << EntryAt(position).name << " differs from its checksum in " << Printable(archive);
  } else {
    std::cerr << "cannot read " << EntryAt(position).name << " from " << Printable(archive) << ": " << failure.what();
  }
  std::cerr << "\n";
}

// Reads every entry's content and checks it; names the first that differs
// from its checksum on standard error.
bool CheckContents(const fs::path& archive, const char* command) {
  std::string piece;
  for (int i = 0; i < ArchiveState.count; ++i) {
    try {
      EntryCheck check(i);
      for (EntryReader reader(i); reader.Next(piece, kChunkSize);) check.Add(piece);
      check.Finish();
    } catch (const Failure& failure) {
      ReportEntryFailure(command, archive, i, failure);
      return false;
    }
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

int ListArchive(const fs::path& archive, bool sha256) {
  if (!Open(archive, "list")) return 1;
  if (sha256 && ArchiveState.checksums.empty()) {
    std::cerr << "list: " << Printable(archive) << " carries no checksums (made with --no-checksums)\n";
    CloseArchive();
    return 1;
  }
  for (int i = 0; i < ArchiveState.count; ++i) {
    const TData& entry = EntryAt(i);
    if (sha256) {
      // As sha256sum prints it, with the folders an installed tree has.
      std::string name = entry.name;
      std::replace(name.begin(), name.end(), '\\', '/');
      std::cout << HexDigest(ArchiveState.checksums[static_cast<size_t>(i)]) << "  " << name << "\n";
    } else {
      std::cout << entry.name << "\t" << entry.size << "\t" << entry.offset << "\t" << int{entry.flag} << "\n";
    }
  }
  // Standard output holds one line per entry, for scripts.
  std::cerr << Printable(archive) << ": " << ArchiveState.count << " entries, identity " << Identity() << "\n";
  CloseArchive();
  return 0;
}

bool ArchiveIsSound(const fs::path& archive, const char* command) {
  if (!Open(archive, command)) return false;
  const int unsafe = FirstUnsafeEntry();
  if (unsafe >= 0) {
    std::cerr << command << ": the installer would refuse the name " << EntryAt(unsafe).name << "\n";
  }
  const bool sound = unsafe < 0 && CheckContents(archive, command);
  CloseArchive();
  return sound;
}

int VerifyArchive(const fs::path& archive) {
  if (!ArchiveIsSound(archive, "verify") || !Open(archive, "verify")) return 1;
  const bool checked = !ArchiveState.checksums.empty();
  std::cout << Printable(archive) << ": " << ArchiveState.count << " entries, OK"
            << (checked ? ", every content matches its checksum" : ", no checksums to check") << "\n"
            << "identity: " << Identity() << "\n";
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
      EntryCheck check(i);
      ReadEntryChunks(i, kChunkSize, [&](std::string_view chunk) {
        check.Add(chunk);
        out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        progress.Advance(chunk.size());
      });
      check.Finish();
    } catch (const Failure& failure) {
      // A damaged content is not left behind as if it were the entry.
      out.close();
      fs::remove(to, error);
      ReportEntryFailure("extract", archive, i, failure);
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
