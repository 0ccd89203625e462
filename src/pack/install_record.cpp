/*
 * Turns an install record into its text form and back, and merges the records of successive
 * installs. InstallRecordText writes the header line, one tab-separated line per field, then a
 * digest line over every byte before it. ParseInstallRecord checks that digest before it reads any
 * line, and refuses the whole text on an unknown field or an unfit value. The read and write
 * functions wrap these two around whole-file input and output.
 */
#include "pack/install_record.h"

#include <algorithm>
#include <unordered_set>

#include "pack/entry_name.h"
#include "pack/sha256.h"
#include "platform/cp1251.h"
#include "platform/failure.h"
#include "platform/file_stream.h"
#include "platform/file_writer.h"

namespace {

constexpr std::string_view kFirstLine = "Setup install record 1";
constexpr std::string_view kDigestField = "sha256\t";

// Names compare as Windows compares them: a file named twice in other
// letter case is one file.
void AddNew(std::vector<std::string>& names, const std::vector<std::string>& more) {
  // Seeded with the existing names in lower case and grown while `more` is walked, so duplicates
  // inside `more` are dropped too and the first spelling wins: {"App.exe"} plus {"app.EXE",
  // "Readme.txt"} gains only "Readme.txt".
  std::unordered_set<std::string> known;
  for (const std::string& name : names) known.insert(cp1251::LowerCase(name));
  for (const std::string& name : more) {
    if (known.insert(cp1251::LowerCase(name)).second) names.push_back(name);
  }
}

// A registration key is one key below Uninstall: no '\', nothing invisible.
bool IsPlainKey(std::string_view key) {
  // Bytes below space are control characters, and with no '\' the value stays a single key name.
  return !key.empty() && key.size() <= 255 &&
         std::none_of(key.begin(), key.end(), [](char c) { return c == '\\' || static_cast<unsigned char>(c) < ' '; });
}

bool IsPlainValue(std::string_view value) {
  return std::none_of(value.begin(), value.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; });
}

}  // namespace

std::string ShortcutName(std::string_view displayName) {
  std::string name(displayName);
  for (char& c : name) {
    // "My App: v2. " becomes "My App_ v2": the ':' turns into '_', then the trailing space and dot
    // are removed.
    if (static_cast<unsigned char>(c) < ' ' || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
      c = '_';
  }
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
  // A name that the loop above empties, such as "..", falls back to "Setup".
  return name.empty() ? "Setup" : name;
}

void InstallRecord::Add(const InstallRecord& later) {
  // The later install's language, name and key replace these, and only the folder and file lists
  // are merged.
  language = later.language;
  name = later.name;
  key = later.key;
  AddNew(folders, later.folders);
  AddNew(files, later.files);
}

std::string InstallRecordText(const InstallRecord& record) {
  std::string text = std::string(kFirstLine) + "\n";
  text += "language\t" + record.language + "\n";
  text += "name\t" + record.name + "\n";
  text += "key\t" + record.key + "\n";
  for (const std::string& folder : record.folders) text += "folder\t" + folder + "\n";
  for (const std::string& file : record.files) text += "file\t" + file + "\n";
  return text + std::string(kDigestField) + HexDigest(Sha256::Of(text)) + "\n";
}

std::optional<InstallRecord> ParseInstallRecord(std::string_view text) {
  // rfind takes the last digest field, which must start a line. Everything from there to the end
  // must be exactly that field, the hex digest of all before it and one newline, so trailing bytes
  // or any changed byte fail.
  const size_t digestAt = text.rfind(kDigestField);
  if (digestAt == std::string_view::npos || (digestAt > 0 && text[digestAt - 1] != '\n')) return std::nullopt;
  const std::string_view body = text.substr(0, digestAt);
  if (text.substr(digestAt) != std::string(kDigestField) + HexDigest(Sha256::Of(body)) + "\n") return std::nullopt;

  InstallRecord record;
  bool first = true;
  // The body ends just before a line start, so each of its lines ends with '\n' and find always
  // succeeds. An empty body skips the loop and is refused below.
  for (size_t start = 0; start < body.size();) {
    const size_t end = body.find('\n', start);
    const std::string_view line = body.substr(start, end - start);
    start = end + 1;
    if (first) {
      if (line != kFirstLine) return std::nullopt;
      first = false;
      continue;
    }
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return std::nullopt;
    const std::string_view field = line.substr(0, tab);
    const std::string value(line.substr(tab + 1));
    // A field that appears twice keeps its last value for language, name and key, while folders
    // and files accumulate. Any other field, or a value its check refuses, rejects the whole
    // record.
    if (field == "language" && IsPlainValue(value)) {
      record.language = value;
    } else if (field == "name" && IsPlainValue(value)) {
      record.name = value;
    } else if (field == "key" && IsPlainKey(value)) {
      record.key = value;
    } else if (field == "folder" && IsSafeEntryName(value)) {
      record.folders.push_back(value);
    } else if (field == "file" && IsSafeEntryName(value)) {
      record.files.push_back(value);
    } else {
      return std::nullopt;
    }
  }
  // Refuses a body that never held the header line and a record without a key.
  if (first || record.key.empty()) return std::nullopt;
  return record;
}

std::optional<InstallRecord> ReadInstallRecord(const std::string& path) {
  try {
    const auto file = OpenFileForReading(path, FileSharing::ReadWrite);
    std::string text(static_cast<size_t>(file->Size()), '\0');
    file->ReadExact(text.data(), text.size());
    return ParseInstallRecord(text);
  } catch (const Failure&) {
    return std::nullopt;
  }
}

void WriteInstallRecord(const std::string& path, const InstallRecord& record) {
  WriteWholeFile(path, InstallRecordText(record));
}
