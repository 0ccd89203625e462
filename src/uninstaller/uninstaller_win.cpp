#include "uninstaller/uninstaller_win.h"

#include <windows.h>

#include <optional>
#include <string>

#include "pack/install_record.h"
#include "platform/apps_and_features_win.h"
#include "platform/dialogs.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/path_strings.h"
#include "platform/start_menu_win.h"
#include "platform/text.h"
#include "platform/texts.h"
#include "uninstaller/removal.h"
#include "uninstaller/removal_window_win.h"
#include "uninstaller/self_removal_win.h"

namespace {

enum ExitCode { kRemoved = 0, kDeclined = 1, kNoRecord = 2, kFilesHeld = 3 };

// The shortcut goes only where it still leads into the target folder: one
// of the same name that the user or another program made since is theirs.
void RemoveShortcut(const InstallRecord& record, const std::string& target) {
  const std::string path = StartMenuShortcutPath(ShortcutName(record.name));
  const std::optional<std::string> leadsTo = path.empty() ? std::nullopt : ShortcutTarget(path);
  if (leadsTo && LowerCase(*leadsTo).starts_with(LowerCase(target))) RemoveFile(path);
}

// What is left after files stayed held: the record keeps them, so that
// the uninstaller, run again, removes them.
void KeepRecordOf(const std::string& path, InstallRecord record, const RemovalResult& left) {
  record.files = left.notRemoved;
  record.folders = left.foldersLeft;
  try {
    WriteInstallRecord(path, record);
  } catch (const Failure&) {
    // The old record still lists them, and more: run again, it finds
    // those gone.
  }
}

// The names, one a line; a long list ends in "..." rather than growing
// past the screen.
std::string Lines(const std::vector<std::string>& names) {
  constexpr size_t kMostNamed = 20;
  std::string text;
  for (size_t i = 0; i < names.size() && i < kMostNamed; ++i) text += (i ? "\r\n" : "") + names[i];
  return names.size() > kMostNamed ? text + "\r\n..." : text;
}

}  // namespace

int RunUninstaller(const wchar_t* commandLine) {
  if (FinishRemoval(commandLine)) return kRemoved;
  const std::string target = ProgramDir();
  const std::string recordPath = target + std::string(kInstallRecordName);
  const std::optional<InstallRecord> record = ReadInstallRecord(recordPath);
  if (!record) {
    ShowNotice(Utf8ToWide(FormatText(TextId::DamagedRecord, {RemoveTrailingBackslash(target)})));
    return kNoRecord;
  }
  // The language the installer spoke; none chosen there, none here.
  SetLanguage(record->language.empty() ? nullptr : FindLanguage(record->language));
  const std::wstring caption = Utf8ToWide(record->name);
  if (!AskYesNo(caption, Utf8ToWide(FormatText(TextId::UninstallQuestion, {record->name})))) return kDeclined;

  RemovalResult left;
  {
    RemovalWindow window(caption, record->files.size());
    left = RemoveRecorded(target, *record, [&](size_t done) { window.Progress(done); });
  }
  RemoveShortcut(*record, target);
  if (!left.notRemoved.empty()) {
    // The program stays registered, with its uninstaller, until the files
    // that a program holds are gone too.
    KeepRecordOf(recordPath, *record, left);
    ShowNotice(Utf8ToWide(FormatText(TextId::FilesInUse, {Lines(left.notRemoved)})));
    return kFilesHeld;
  }
  UnregisterInstalledProgram(record->key);
  RemoveAfterExit(target);
  return kRemoved;
}
