// The install record: what an installation wrote into its target folder,
// kept there beside the uninstaller so that removing the program removes
// exactly that. It names files and folders relative to the target folder,
// the product's registration key, its display name and the language the
// installer spoke.
//
// Text, UTF-8, one line each, fields separated by a tab:
//   Setup install record 1
//   language<TAB>TAG         (empty: none chosen)
//   name<TAB>DISPLAY NAME
//   key<TAB>REGISTRATION KEY
//   folder<TAB>NAME          every folder the installer created, parents first
//   file<TAB>NAME            every file it wrote
//   sha256<TAB>HEX           of every byte before this line
// The digest makes a damaged or edited record fail as a whole: the
// uninstaller then removes nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The names of the uninstaller and of the record in the target folder.
constexpr std::string_view kUninstallerName = "uninstall.exe";
constexpr std::string_view kInstallRecordName = "uninstall.dat";

struct InstallRecord {
  std::string language;
  std::string name;
  std::string key;
  std::vector<std::string> folders;  // in the order they were made
  std::vector<std::string> files;

  // Adds what `later` wrote: a name already listed stays listed once.
  void Add(const InstallRecord& later);
};

std::string InstallRecordText(const InstallRecord& record);

// The record in the file at `path`; none where there is no file, it
// cannot be read, or the record is not sound.
std::optional<InstallRecord> ReadInstallRecord(const std::string& path);
// Writes the record to `path`, whole or not at all (platform/file_writer.h);
// fails as the file writer does.
void WriteInstallRecord(const std::string& path, const InstallRecord& record);

// The Start menu shortcut's name (without ".lnk") for a display name: what
// Windows refuses in a file name replaced, no dot or space at its end.
std::string ShortcutName(std::string_view displayName);

// The record in `text`; none when it is damaged, edited, of another
// version, or names anything that is not a plain name below the target
// folder (as pack/entry_name.h decides), or a key that is not one.
std::optional<InstallRecord> ParseInstallRecord(std::string_view text);
