#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <system_error>

#include "commands.h"
#include "host_names.h"
#include "pack/archive_writer.h"
#include "pack/entry_name.h"
#include "pack/format.h"
#include "platform/text.h"
#include "wildcard.h"

namespace fs = std::filesystem;

namespace {

// The installer asks for its options under this exact lower-case name.
constexpr std::string_view kOptionsName = "options.setup.txt";

// Stored name to host file, in byte order of the names: the same folder
// always packs to the same bytes.
using FileMap = std::map<std::string, fs::path>;

FileMap CollectFiles(const CreateOptions& options) {
  FileMap files;
  int64_t archiveSize = format::kHeaderSize;
  std::error_code error;
  const fs::path skip = fs::weakly_canonical(options.output, error);
  fs::recursive_directory_iterator walk(options.folder, error);
  if (error) throw PackError("cannot read folder " + options.folder.string() + ": " + error.message());
  for (const fs::directory_entry& item : walk) {
    if (!item.is_regular_file() || fs::weakly_canonical(item.path(), error) == skip) continue;
    const auto stored = StoredName(fs::relative(item.path(), options.folder));
    if (!stored) throw PackError("name not representable in the ANSI code page: " + item.path().string());
    std::string name = *stored;
    if (options.lowercase || AnsiLowerCase(name) == kOptionsName) name = AnsiLowerCase(name);
    if (name.size() > 255) throw PackError("name longer than 255 bytes: " + item.path().string());
    if (!IsSafeEntryName(name)) throw PackError("name the installer would refuse: " + item.path().string());
    if (!files.emplace(name, item.path()).second) {
      throw PackError("two files share the stored name " + Printable(name));
    }
    // Known before a byte is written; the writer checks again as it goes.
    archiveSize += static_cast<int64_t>(item.file_size() + format::kEntryFixedSize + name.size());
    if (archiveSize > format::kMaxFileSize) throw PackError("the data file would reach 2 GiB");
  }
  return files;
}

bool ShouldScramble(const CreateOptions& options, const std::string& name) {
  const std::string lowered = AnsiLowerCase(name);
  return std::any_of(options.scramblePatterns.begin(), options.scramblePatterns.end(),
                     [&](const std::string& pattern) { return MatchesWildcard(AnsiLowerCase(pattern), lowered); });
}

void WriteArchive(const CreateOptions& options, const FileMap& files, const fs::path& to) {
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  if (!out) throw PackError("cannot create " + to.string());
  ArchiveWriter writer(out);
  for (const auto& [name, path] : files) {
    std::ifstream content(path, std::ios::binary);
    if (!content) throw PackError("cannot read " + path.string());
    writer.Add(name, content, ShouldScramble(options, name));
  }
  writer.Finish();
  out.close();
  if (!out) throw PackError("cannot write " + to.string());
}

}  // namespace

int CreateArchive(const CreateOptions& options) {
  // Written beside the output and moved into place only when complete: a
  // failure leaves no output behind and an older file untouched.
  fs::path partial = options.output;
  partial += ".partial";
  try {
    const FileMap files = CollectFiles(options);
    WriteArchive(options, files, partial);
    fs::rename(partial, options.output);
    std::cout << files.size() << " files packed into " << options.output.string() << "\n";
    return 0;
  } catch (const std::exception& error) {
    std::error_code ignored;
    fs::remove(partial, ignored);
    std::cerr << "create: " << error.what() << "\n";
    return 1;
  }
}
