#include "pack/named_item.h"

#include <algorithm>

#include "pack/archive.h"
#include "platform/cp1251.h"
#include "platform/dialogs.h"
#include "platform/file_stream.h"
#include "platform/files.h"
#include "platform/path_strings.h"
#include "platform/text.h"
#include "platform/texts.h"
#include "platform/utf8.h"

namespace {

bool IsAbsolute(std::string_view path) { return path.size() >= 2 && path[1] == ':'; }

void LoadFile(MemoryStream& destination, const std::string& path) {
  // Not shared: the open fails while another process has the file open.
  const auto file = OpenFileForReading(path, FileSharing::Exclusive);
  std::string bytes(static_cast<size_t>(file->Size()), '\0');
  bytes.resize(file->Read(bytes.data(), bytes.size()));
  destination.SetSize(0);
  destination.Seek(0);
  destination.Write(bytes.data(), bytes.size());
  destination.Seek(0);
}

}  // namespace

TPack::TPack(std::string_view name) {
  MemoryStream item;
  LoadNamedItem(item, name);
  Write(item.Bytes().data(), item.Bytes().size());
  Seek(0);
}

void LoadNamedItem(MemoryStream& destination, std::string_view name) {
  if (name.empty()) return;
  const std::string& base = ArchiveState.baseDirectory;
  std::string relative = cp1251::LowerCase(StripBasePrefix(name, base));
  if (std::string renamed = ArchiveState.nameMap.Value(relative); !renamed.empty()) relative = std::move(renamed);

  if (const int position = FindEntry(relative); position != -1) {
    ExtractEntry(destination, position);
  } else if (const std::string path = ResolveItemPath(relative, base);
             ArchiveState.itemsFromDisk && FileExistsAt(path)) {
    LoadFile(destination, path);
  } else {
    ShowNotice(Utf8ToWide(FormatText(TextId::ItemNotFound, {name})));
  }
}

std::unique_ptr<TPack> OpenNamedItem(std::string_view name) { return std::make_unique<TPack>(name); }

StringList LoadTextItem(std::string_view name) {
  StringList lines;
  // Text items are code page 1251, like the rest of the data file, also
  // when they come from disk beside it.
  lines.LoadFromText(cp1251::ToUtf8(OpenNamedItem(name)->Bytes()));
  return lines;
}

std::string ResolveItemPath(std::string_view name, std::string_view baseDirectory) {
  if (name.empty() || baseDirectory.empty() || IsAbsolute(name)) return std::string(name);
  std::string prefix = AddTrailingBackslash(baseDirectory);
  std::string remaining(name);
  std::replace(remaining.begin(), remaining.end(), '/', '\\');

  // Every "..\" is one step up wherever it stands; only the text after the
  // last one survives (or, when the name ends with one, the text before it).
  int steps = 0;
  std::string relative;
  for (;;) {
    relative = SplitAtFirst(remaining, "..\\");
    if (remaining.empty()) break;
    ++steps;
  }
  if (steps > 0) {
    prefix = RemoveTrailingBackslash(prefix);
    for (int i = 0; i < steps; ++i) prefix = ParentPath(prefix);
    prefix = AddTrailingBackslash(prefix);
  }
  return prefix + relative;
}

std::string StripBasePrefix(std::string_view name, std::string_view baseDirectory) {
  const size_t baseLength = utf8::Length(baseDirectory);
  if (!baseDirectory.empty() && IsAbsolute(name) && utf8::Length(name) >= baseLength) {
    return std::string(utf8::SkipCharacters(name, baseLength));
  }
  return std::string(name);
}
