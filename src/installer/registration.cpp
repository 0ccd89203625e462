#include "installer/registration.h"

#include <algorithm>
#include <ctime>

#include "pack/entry_name.h"
#include "pack/install_record.h"
#include "platform/file_writer.h"
#include "platform/files.h"
#include "platform/texts.h"

namespace {

// `text` with every character in `refused` or below a space replaced.
std::string Replaced(std::string text, std::string_view refused, char by) {
  std::replace_if(
      text.begin(), text.end(),
      [&](char c) { return static_cast<unsigned char>(c) < ' ' || refused.find(c) != refused.npos; }, by);
  return text;
}

std::string Today() {
  const std::time_t now = std::time(nullptr);
  char date[9] = {};
  std::strftime(date, sizeof date, "%Y%m%d", std::localtime(&now));
  return date;
}

}  // namespace

std::string ProductKey(const InstallerState& state) {
  std::string key = Replaced(state.registration.id.empty() ? state.appName : state.registration.id, "\\", '_');
  return key.empty() ? "Setup" : key.substr(0, 255);
}

void RegisterInstallation(const InstallerState& state, const std::string& target, const WrittenPaths& written,
                          int64_t installedBytes, InstallerShell& shell) {
  const std::string recordPath = target + std::string(kInstallRecordName);
  const std::string uninstaller = target + std::string(kUninstallerName);
  const std::string displayName = Replaced(state.appName, "", ' ');
  // An earlier run's record, if it is sound, is added to; an unsound one
  // is replaced by this run's.
  InstallRecord record = ReadInstallRecord(recordPath).value_or(InstallRecord{});
  const Language* language = CurrentLanguage();
  record.Add({language ? language->tag : "", displayName, ProductKey(state), written.folders, written.files});
  WriteWholeFile(uninstaller, shell.UninstallerProgram());
  WriteInstallRecord(recordPath, record);

  // The packer refuses a shortcut to a file it does not pack; one that is
  // not there after all (options on disk) is left out.
  const std::string& shortcut = state.registration.shortcut;
  const bool hasShortcut = IsSafeEntryName(shortcut) && FileExistsAt(target + shortcut);
  if (hasShortcut) shell.AddStartMenuShortcut({ShortcutName(displayName), target + shortcut, target});

  const std::string location = target.substr(0, target.size() - 1);
  shell.RegisterInstalledProgram({record.key, displayName, state.registration.version, state.registration.publisher,
                                  location, "\"" + uninstaller + "\"", hasShortcut ? target + shortcut : uninstaller,
                                  static_cast<uint32_t>((installedBytes + 1023) / 1024), Today()});
}
