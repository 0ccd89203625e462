#include "installer/install_run.h"

#include <algorithm>
#include <vector>

#include "installer/background_check.h"
#include "installer/entry_writers.h"
#include "installer/payload.h"
#include "installer/registration.h"
#include "pack/archive.h"
#include "pack/checksums.h"
#include "pack/entry_name.h"
#include "platform/dialogs.h"
#include "platform/file_comparison.h"
#include "platform/file_writer.h"
#include "platform/files.h"
#include "platform/path_strings.h"
#include "platform/text.h"
#include "platform/texts.h"

namespace {

// A stored name may only ever write below the target folder: it must be a
// plain relative name, and the path the system makes of it must still start
// with the target's own full path, exactly.
bool StaysBelow(const std::string& target, const std::string& root, const std::string& name) {
  if (!IsSafeEntryName(name)) return false;
  const std::string full = FullPathOf(target + name);
  return full.size() > root.size() && full.starts_with(root);
}

// The position of the first entry whose name is refused, or -1. `root` is
// the target's full path.
int FirstRefusedEntry(const std::string& target, const std::string& root) {
  for (int i = 0; i < ArchiveState.count; ++i) {
    if (!StaysBelow(target, root, EntryAt(i).name)) return i;
  }
  return -1;
}

// Two writers pay: a third adds nothing under Wine, whose server creates
// the files one at a time.
constexpr int kWriterThreads = 2;

std::string ContentOf(int position) {
  std::string content;
  ReadEntryChunks(position, kCopyChunkSize, [&](std::string_view chunk) { content.append(chunk); });
  return content;
}

// The window handles its messages once per this many pieces of a large
// entry, about every millisecond: each look costs a round trip to the
// system (under Wine, to its server), which the checking thread would
// otherwise share its processor with. 512 MiB with checksums installed in
// 0.44 s instead of 0.51 s.
constexpr int kPiecesPerMessageLook = 4;

// Whether the file at `destination` holds the entry's bytes already, read
// piece by piece beside the data file's. The pieces are checked on the
// other thread as they go by: a file left alone is accepted as the entry,
// so the entry must be what was packed. Fails with DamagedData, the file
// untouched, when it is not.
bool Unchanged(int position, const std::string& destination, BackgroundCheck& check, MainWindowView& view) {
  FileComparison file(destination);
  check.Begin(EntryCheck(position));
  EntryReader reader(position);
  for (int n = 1;; ++n) {
    std::string& piece = check.NextBuffer();
    if (!reader.Next(piece, kCopyChunkSize)) break;
    check.Filled();
    if (!file.Next(piece)) return false;
    if (n % kPiecesPerMessageLook == 0) view.ProcessMessages();
  }
  if (!file.Finish()) return false;
  check.Finish();
  return true;
}

// A large entry is checked on another thread while it is written here,
// and committed only once the check has passed. One that differs from a
// file of its size is written, and checked, from its start, as if there
// were none.
//
// Returns whether it wrote the file.
bool CopyEntry(int position, const std::string& destination, Destination known, BackgroundCheck& check,
               MainWindowView& view) {
  if (known == Destination::SameSize && Unchanged(position, destination, check, view)) return false;
  ReplacingFileWriter file(destination, known);
  check.Begin(EntryCheck(position));
  EntryReader reader(position);
  for (int piece = 0;; ++piece) {
    std::string& bytes = check.NextBuffer();
    if (!reader.Next(bytes, kCopyChunkSize)) break;
    check.Filled();
    file.Write(bytes.data(), bytes.size());
    if (piece % kPiecesPerMessageLook == kPiecesPerMessageLook - 1) view.ProcessMessages();
  }
  check.Finish();
  file.Commit([&] { view.ProcessMessages(); });
  return true;
}

}  // namespace

void InstallClicked(const InstallerState& state, MainWindowView& view, InstallerShell& shell) {
  const std::string folder = view.FolderText();
  if (!FolderExists(folder) && !CreateFolderPath(folder)) {
    ShowWarning(WideText(TextId::CannotCreateFolder));
    return;
  }
  InstallTo(state, folder, view, shell);
}

namespace {

bool ByPath(const ListedFile& a, const ListedFile& b) { return a.path < b.path; }

// What the listing of the destination's folder says of it.
Destination WhatStandsAt(const std::vector<ListedFile>& present, const std::string& destination, int64_t entrySize) {
  const auto found = std::lower_bound(present.begin(), present.end(), ListedFile{destination, 0}, ByPath);
  if (found == present.end() || found->path != destination) return Destination::Unknown;
  return found->size == entrySize ? Destination::SameSize : Destination::Exists;
}

// Copies the open volume's entries below `target`; `done` entries of the
// payload are installed before them. What it writes goes into `written`,
// relative to the target, when that is given.
void CopyVolume(const std::string& target, int done, MainWindowView& view, WrittenPaths* written) {
  const auto wrote = [&](const std::string& destination) {
    if (written) written->files.push_back(destination.substr(target.size()));
  };
  // Small entries are written by the workers, large ones here, in pieces,
  // once everything before them is in place.
  EntryWriters writers(
      kWriterThreads, [&](int committed) { view.SetProgressPosition(done + committed); }, WriteEntryFile, wrote);
  BackgroundCheck largeEntryCheck;
  const auto pump = [&] { view.ProcessMessages(); };
  std::string folderMade;
  std::vector<ListedFile> present;  // the files in it as its run of entries began, by path
  for (int i = 0; i < ArchiveState.count; ++i) {
    try {
      const std::string destination = target + EntryAt(i).name;
      // Entries of one folder mostly follow each other: its existence is
      // checked once per run of them, not once per file. So are the files
      // it holds and their sizes: each of those is replaced without first
      // trying to create it new, which an update pays for every file
      // otherwise, and one of the entry's size is compared with it first.
      if (std::string entryFolder = DirectoryPart(destination); entryFolder != folderMade) {
        std::vector<std::string> made;
        CreateFolderPath(entryFolder, &made);
        for (const std::string& folder : made) {
          if (written && folder.size() > target.size()) written->folders.push_back(folder.substr(target.size()));
        }
        present.clear();
        ListFilesWithSizes(entryFolder, "*", present);
        std::sort(present.begin(), present.end(), ByPath);
        folderMade = std::move(entryFolder);
      }
      const Destination known = WhatStandsAt(present, destination, EntryAt(i).size);
      if (static_cast<size_t>(EntryAt(i).size) <= kCopyChunkSize) {
        writers.Add(destination, known, ContentOf(i), EntryCheck(i), pump);
      } else {
        writers.WriteHere(
            [&] {
              if (CopyEntry(i, destination, known, largeEntryCheck, view)) wrote(destination);
            },
            pump);
      }
      view.ProcessMessages();
    } catch (...) {
      // What came before the failing entry stays; an earlier failure, if
      // any, is the one reported.
      writers.Finish(pump);
      throw;
    }
  }
  writers.Finish(pump);
}

// Opens volume `volume` of the payload; a data file that is gone or no
// longer readable ends the run without reporting success. The reader
// explains a rejected file itself; a bound installer refuses any but its
// own.
bool OpenVolume(const InstallerState& state, const std::string& path, size_t volume) {
  if (!FileExistsAt(path)) {
    ShowNotice(Utf8ToWide(FormatText(TextId::ItemNotFound, {path})));
    return false;
  }
  return OpenPayload(state.binding, path, volume);
}

}  // namespace

void InstallTo(const InstallerState& state, const std::string& folder, MainWindowView& view, InstallerShell& shell) {
  const std::string target = AddTrailingBackslash(folder);
  view.DisableControlsForRun();
  std::vector<std::string> volumes = {state.archivePath};
  volumes.insert(volumes.end(), state.laterVolumePaths.begin(), state.laterVolumePaths.end());
  const bool several = volumes.size() > 1;

  // Every volume is opened and every name checked before anything is
  // written; the progress spans the entries of all. The target's full path
  // also names the installation folder to the run command.
  const std::string root = AddTrailingBackslash(FullPathOf(target));
  int entries = 0;
  int64_t payloadBytes = 0;
  for (size_t volume = 0; volume < volumes.size(); ++volume) {
    if (!OpenVolume(state, volumes[volume], volume)) return;
    entries += ArchiveState.count;
    for (int i = 0; i < ArchiveState.count; ++i) payloadBytes += EntryAt(i).size;
    if (volume + 1 == volumes.size()) view.SetProgressRange(entries);
    if (const int refused = FirstRefusedEntry(target, root); refused >= 0) {
      ShowNotice(Utf8ToWide(FormatText(TextId::RefusedName, {EntryAt(refused).name})));
      return;
    }
    if (several) CloseArchive();
  }
  // Each volume is opened, and checked, again when its turn comes: it may
  // have changed since.
  int done = 0;
  WrittenPaths written;
  WrittenPaths* const recorded = state.registration.uninstall ? &written : nullptr;
  for (size_t volume = 0; volume < volumes.size(); ++volume) {
    if (several && !OpenVolume(state, volumes[volume], volume)) return;
    try {
      CopyVolume(target, done, view, recorded);
    } catch (const DamagedData& damaged) {
      // The user is told which of the data files to get again.
      if (several) throw DamagedData(FileNamePart(volumes[volume]) + " (" + damaged.Subject() + ")");
      throw;
    }
    done += ArchiveState.count;
    CloseArchive();
  }
  // Only once every file is in place: a run that fails or is killed
  // before registers nothing.
  if (recorded) RegisterInstallation(state, root, written, payloadBytes, shell);
  view.SetProgressPosition(0);

  // The options are read only now: a change made during the copy counts.
  if (view.GoToFolderChecked()) shell.OpenFolder(folder);
  if (view.RunChecked() && !state.runCommand.empty()) {
    // The command starts in the installation folder, or where we are when
    // that cannot be made current.
    shell.SetCurrentFolder(folder);
    shell.StartCommand(state.runCommand, root);
  }
  view.Close();
}
