#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <thread>

#include "commands.h"
#include "host_names.h"
#include "pack/archive_writer.h"
#include "pack/block_plan.h"
#include "pack/entry_name.h"
#include "pack/format.h"
#include "pack/install_record.h"
#include "pack/string_list.h"
#include "platform/cp1251.h"
#include "platform/path_strings.h"
#include "platform/texts.h"
#include "platform/utf8.h"
#include "progress.h"
#include "wildcard.h"

namespace fs = std::filesystem;

namespace {

// The installer asks for its options under this exact lower-case name.
constexpr std::string_view kOptionsName = "options.setup.txt";

struct PackedFile {
  std::string name;  // as stored, in UTF-8
  fs::path path;     // none: the options item made of the command line alone
  uint64_t size;
  std::optional<std::string> stored = std::nullopt;  // the bytes to store, where they are not the file's
};

// Keyed by the stored bytes of the name (code page 1251), so that entries
// go out in their byte order: the same folder always packs to the same
// bytes.
using FileMap = std::map<std::string, PackedFile>;

// Why the last file operation of the C library failed.
std::string Reason() { return std::generic_category().message(errno); }

bool MatchesAny(const std::vector<std::string>& patterns, const std::string& name) {
  const std::string lowered = cp1251::LowerCase(name);
  return std::any_of(patterns.begin(), patterns.end(),
                     [&](const std::string& pattern) { return MatchesWildcard(cp1251::LowerCase(pattern), lowered); });
}

// A folder is matched as the walk reaches it, and its files are then never
// seen: a file is matched by its whole name and by its file name.
bool Excluded(const CreateOptions& options, const std::string& name) {
  return MatchesAny(options.excludePatterns, name) || MatchesAny(options.excludePatterns, FileNamePart(name));
}

// The item's path below the folder. Not fs::relative of the item itself:
// that resolves a symbolic link, and the link's own name is the one packed.
fs::path PathBelow(const fs::path& folder, const fs::path& item) {
  const fs::path parent = fs::relative(item.parent_path(), folder);
  return parent == "." ? item.filename() : parent / item.filename();
}

// What a symbolic link in the folder stands for. The installer writes
// files only, so a link to a file inside the folder is packed as that file,
// under the link's name, as the shell's copy of the folder would have it.
// Anything else would pack what the vendor never put in the folder, or
// nothing without a word: it is refused, saying where the link points.
fs::path LinkedFile(const fs::path& folder, const fs::path& link) {
  std::error_code error;
  const fs::path pointsTo = fs::read_symlink(link, error);
  const std::string said = Printable(link) + " is a symbolic link to " + Printable(pointsTo);
  const fs::path target = fs::canonical(link, error);
  if (error) throw PackError(said + ", which does not exist; remove it or leave it out with --exclude");
  const fs::path relative = target.lexically_relative(fs::canonical(folder));
  if (relative.empty() || *relative.begin() == "..") {
    throw PackError(said + ", outside the folder; copy the file in or leave the link out with --exclude");
  }
  if (!fs::is_regular_file(target)) {
    throw PackError(said +
                    ", which is not a file; the installer installs files only: copy it in or leave the "
                    "link out with --exclude");
  }
  return target;
}

// Tells the vendor of folders that hold no file to pack: the format stores
// files only, so the installer will not create them. Only the topmost of
// such a tree is named.
void NoteFoldersWithoutFiles(const std::vector<std::string>& folders, const FileMap& files) {
  std::set<std::string> holding;  // every folder with a packed file below it
  for (const auto& [storedBytes, file] : files) {
    for (size_t end = file.name.find('\\'); end != std::string::npos; end = file.name.find('\\', end + 1)) {
      holding.insert(file.name.substr(0, end));
    }
  }
  for (const std::string& folder : folders) {
    const size_t end = folder.rfind('\\');
    const bool parentHolds = end == std::string::npos || holding.contains(folder.substr(0, end));
    if (parentHolds && !holding.contains(folder)) {
      std::cout << "note: folder " << folder
                << " holds no file and is not packed: a data file stores files only, so the installer does not "
                   "create it\n";
    }
  }
}

FileMap CollectFiles(const CreateOptions& options) {
  FileMap files;
  // Names that differ in letter case only name one file on Windows.
  std::map<std::string, std::string> byLowerCase;
  std::vector<std::string> folders;
  std::error_code error;
  const fs::path skip = fs::weakly_canonical(options.output, error);
  fs::recursive_directory_iterator walk(options.folder, error);
  if (error) throw PackError("cannot read folder " + Printable(options.folder) + ": " + error.message());
  for (auto item = fs::begin(walk); item != fs::end(walk); item.increment(error)) {
    if (error) throw PackError("cannot read folder " + Printable(item->path()) + ": " + error.message());
    std::string name = RelativeName(PathBelow(options.folder, item->path()));
    if (Excluded(options, name)) {
      if (item->is_directory(error)) item.disable_recursion_pending();
      continue;
    }
    fs::path content = item->path();
    if (item->is_symlink()) {
      content = LinkedFile(options.folder, item->path());
    } else if (item->is_directory()) {
      folders.push_back(name);
      continue;
    }
    if (!fs::is_regular_file(content) || fs::weakly_canonical(item->path(), error) == skip) continue;
    if (options.lowercase || cp1251::LowerCase(name) == kOptionsName) name = cp1251::LowerCase(name);
    auto stored = cp1251::FromUtf8(name);
    if (!stored) throw PackError("name not representable in code page 1251: " + Printable(item->path()));
    std::string storedBytes = std::move(*stored);
    if (storedBytes.size() > format::kMaxNameLength) {
      throw PackError("name longer than 255 bytes: " + Printable(item->path()));
    }
    if (!IsSafeEntryName(name)) throw PackError("name the installer would refuse: " + Printable(item->path()));
    if (const auto [other, added] = byLowerCase.emplace(cp1251::LowerCase(name), name); !added) {
      throw PackError(other->second == name ? "two files share the stored name " + name
                                            : other->second + " and " + name +
                                                  " differ in letter case only, and Windows keeps one file for "
                                                  "both; rename one, or leave one out with --exclude");
    }
    const uint64_t size = fs::file_size(content);
    files.emplace(std::move(storedBytes), PackedFile{name, content, size});
  }
  NoteFoldersWithoutFiles(folders, files);
  return files;
}

using Volume = std::vector<const PackedFile*>;

// What an entry adds to a data file: its content, its directory entry and
// its checksum record.
int64_t EntryBytes(const CreateOptions& options, const FileMap::value_type& file) {
  const size_t name = file.first.size();
  const size_t record = options.checksums ? format::kChecksumRecordFixedSize + name : 0;
  // Compressed, its bytes take at most as many as stored, and it ends at
  // most one block more than it fills.
  const uint64_t blocks = options.compress ? (file.second.size / format::kMaxBlockSize + 1) * format::kBlockRecordSize : 0;
  return static_cast<int64_t>(file.second.size + format::kEntryFixedSize + name + record + blocks);
}

// The files of each data file, in order. Known before a byte is written;
// the writer checks again as it goes. Entries are never split: the format
// has no way to join them. The options item goes into the first, where the
// installer reads it; otherwise a data file takes the files in order until
// the next does not fit.
std::vector<Volume> PlanVolumes(const CreateOptions& options, const FileMap& files) {
  const int64_t limit = std::min(options.volumeSize, format::kMaxFileSize);
  const auto empty = static_cast<int64_t>(
      format::kHeaderSize + (options.checksums ? format::kChecksumsHeadSize + format::kChecksumsTrailerSize : 0) +
      (options.compress ? format::kBlocksTrailerSize : 0));
  const auto optionsItem = files.find(std::string(kOptionsName));
  std::vector<Volume> volumes(1);
  int64_t filled = empty + (optionsItem == files.end() ? 0 : EntryBytes(options, *optionsItem));
  for (auto file = files.begin(); file != files.end(); ++file) {
    const int64_t bytes = EntryBytes(options, *file);
    if (empty + bytes > limit) {
      throw PackError(file->second.name + " is too big for a data file: with its entry it takes " +
                      std::to_string(bytes) + " bytes, a data file holds at most " + std::to_string(limit));
    }
    if (file == optionsItem) {
      volumes.front().push_back(&file->second);
      continue;
    }
    if (filled + bytes > limit) {
      if (!options.split) throw PackError("the data file would reach 2 GiB; " + options.whenTooBig);
      volumes.emplace_back();
      filled = empty;
    }
    volumes.back().push_back(&file->second);
    filled += bytes;
  }
  return volumes;
}

// The installer reads its options as code page 1251. A vendor's editor
// most likely wrote UTF-8: recognised by its byte-order mark, or by being
// valid UTF-8 with bytes beyond ASCII (1251 text practically never is), it
// is stored converted. Anything else is stored as it stands.
struct OptionsText {
  std::string content;  // as stored
  bool converted;       // from UTF-8
};

OptionsText ReadOptions(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text(std::istreambuf_iterator<char>(in), {});
  if (!in.eof() && !in) throw PackError("cannot read " + Printable(path) + ": " + Reason());
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  const bool marked = text.starts_with(kByteOrderMark);
  const bool beyondAscii = std::any_of(text.begin(), text.end(), [](char c) { return c & 0x80; });
  if (!marked && !(beyondAscii && utf8::IsValid(text))) return {text, false};
  const auto converted = cp1251::FromUtf8(marked ? std::string_view(text).substr(kByteOrderMark.size()) : text);
  if (!converted) {
    throw PackError(Printable(path) + ": UTF-8 text that code page 1251 cannot represent (the installer reads " +
                    std::string(kOptionsName) + " in code page 1251)");
  }
  return {*converted, true};
}

// What the options ask for must be there. The installer would show a
// language it does not have in the user's own or in English, and leave
// out a shortcut to a file it does not install: the vendor meant another.
// With uninstall=yes, the uninstaller and its record take their names in
// the target folder.
void CheckOptions(const std::string& where, const std::string& stored, const FileMap& files) {
  StringList options;
  options.LoadFromText(cp1251::ToUtf8(stored));
  const std::string language = options.Value("language");
  if (!language.empty() && !IsAutomaticLanguage(language) && !FindLanguage(language)) {
    throw PackError(where + ": language=" + language + " is not a language the installer has; it has " +
                    LanguageTags() + ", and auto");
  }
  const auto packed = [&](std::string_view name) {
    return std::any_of(files.begin(), files.end(),
                       [&](const auto& file) { return cp1251::SameTextIgnoreCase(file.second.name, name); });
  };
  if (const std::string shortcut = options.Value("shortcut"); !shortcut.empty() && !packed(shortcut)) {
    throw PackError(where + ": shortcut=" + shortcut + " names no file of the folder");
  }
  if (cp1251::SameTextIgnoreCase(options.Value("uninstall"), "yes")) {
    for (const std::string_view name : {kUninstallerName, kInstallRecordName}) {
      if (packed(name)) {
        throw PackError(where + ": with uninstall=yes the installer writes its uninstaller as " +
                        std::string(kUninstallerName) + " and its record as " + std::string(kInstallRecordName) +
                        ", and the folder holds " + std::string(name));
      }
    }
  }
}

// The options item as it is stored: the lines the command line gives
// first (the installer takes a key's first line, so they win), then the
// folder's own, converted. None when there is neither.
void SettleOptionsItem(const CreateOptions& options, FileMap& files) {
  auto item = files.find(std::string(kOptionsName));
  if (item == files.end() && options.optionLines.empty()) return;
  std::string stored;
  for (const std::string& line : options.optionLines) {
    const auto bytes = cp1251::FromUtf8(line);
    if (!bytes) throw PackError(line + ": code page 1251 cannot represent it, and the installer reads its options so");
    stored += *bytes + "\r\n";
  }
  std::string where = std::string(kOptionsName);
  if (item != files.end()) {
    const OptionsText own = ReadOptions(item->second.path);
    if (own.converted) std::cout << kOptionsName << ": converted from UTF-8 to code page 1251\n";
    stored += own.content;
    where = Printable(item->second.path);
  } else {
    item = files.emplace(std::string(kOptionsName), PackedFile{std::string(kOptionsName), {}, 0}).first;
  }
  CheckOptions(where, stored, files);
  item->second.size = stored.size();
  item->second.stored = std::move(stored);
}

void WriteArchive(const CreateOptions& options, const Volume& files, const fs::path& to, Progress& progress) {
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  if (!out) throw PackError("cannot create " + Printable(to) + ": " + Reason());
  const auto advance = [&](size_t bytes) { progress.Advance(bytes); };
  try {
    const Compression compression{options.compress, static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))};
    ArchiveWriter writer(out, options.checksums ? Checksums::Yes : Checksums::No, compression);
    const auto add = [&](const PackedFile& file) {
      const bool scramble = MatchesAny(options.scramblePatterns, file.name);
      if (file.stored) return writer.Add(file.name, *file.stored, scramble);
      std::ifstream content(file.path, std::ios::binary);
      if (!content) throw PackError("cannot read " + Printable(file.path) + ": " + Reason());
      writer.Add(file.name, content, scramble, advance);
    };
    // Compressed, the options item comes first, in a block of its own: the
    // installer reads it at start-up, and decodes nothing else for it. A
    // plain data file keeps the byte order of the names, as it always has.
    Volume order = files;
    auto rest = order.begin();
    if (options.compress) {
      rest = std::stable_partition(order.begin(), order.end(),
                                   [](const PackedFile* file) { return file->name == kOptionsName; });
      for (auto item = order.begin(); item != rest; ++item) add(**item);
      writer.EndBlock();
    }
    std::vector<PlannedEntry> planned;
    for (auto file = rest; file != order.end(); ++file) planned.push_back({(*file)->name, (*file)->size});
    const std::vector<bool> breaks = BlockBreaks(planned, format::kMaxBlockSize);
    for (size_t i = 0; i < planned.size(); ++i) {
      if (breaks[i]) writer.EndBlock();  // nothing in a plain data file
      add(*rest[static_cast<std::ptrdiff_t>(i)]);
    }
    writer.Finish();
    out.close();
  } catch (const PackError&) {
    if (out.bad()) throw PackError("cannot write " + Printable(to) + ": " + Reason());
    throw;
  }
  if (!out) throw PackError("cannot write " + Printable(to) + ": " + Reason());
}

fs::path Partial(fs::path path) { return path += ".partial"; }

// OUT.dat, then OUT-2.dat, OUT-3.dat and so on.
fs::path VolumePath(const fs::path& first, size_t volume) {
  if (volume == 0) return first;
  fs::path path = first.parent_path() / first.stem();
  path += "-" + std::to_string(volume + 1);
  path += first.extension();
  return path;
}

}  // namespace

std::vector<fs::path> WriteDataFiles(const CreateOptions& options) {
  if (options.compress && !options.checksums) {
    throw PackError("--no-checksums: a compressed data file always carries its checksums, which find a damaged "
                    "block; --store writes a plain one");
  }
  FileMap files = CollectFiles(options);
  SettleOptionsItem(options, files);
  const std::vector<Volume> volumes = PlanVolumes(options, files);
  std::vector<fs::path> written;
  // Each is written beside its name and moved into place only when all
  // are complete: a failure leaves no output behind and older files
  // untouched.
  try {
    uint64_t total = 0;
    for (const auto& [storedBytes, file] : files) total += file.size;
    Progress progress("create", total);
    for (size_t volume = 0; volume < volumes.size(); ++volume) {
      written.push_back(VolumePath(options.output, volume));
      WriteArchive(options, volumes[volume], Partial(written.back()), progress);
    }
    for (const fs::path& path : written) fs::rename(Partial(path), path);
  } catch (...) {
    std::error_code ignored;
    for (const fs::path& path : written) fs::remove(Partial(path), ignored);
    throw;
  }
  std::cout << files.size() << " files packed into " << Printable(written.front());
  for (size_t volume = 1; volume < written.size(); ++volume) std::cout << ", " << Printable(written[volume]);
  std::cout << "\n";
  return written;
}

int CreateArchive(const CreateOptions& options) {
  try {
    WriteDataFiles(options);
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "create: " << error.what() << "\n";
    return 1;
  }
}
