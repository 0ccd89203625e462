#include "installer/start_up.h"

#include <vector>

#include "installer/payload.h"
#include "pack/archive.h"
#include "pack/checksums.h"
#include "pack/named_item.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/path_strings.h"
#include "platform/text.h"

std::string ArchiveBaseName(const std::string& archivePath) {
  std::string name = FileNamePart(archivePath);
  if (const size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
  return name;
}

StartUpResult StartUp(InstallerState& state, MainWindowView& view, const TemplateFolders& folders) {
  // Other data files beside the one found are ignored.
  state.archivePath = FindPayload(state.binding, folders.program, ProgramPath());
  if (state.archivePath.empty()) {
    ShowNotice(state.binding.kind == BindingKind::None
                   ? L"Не обнаружен файл с данными."
                   : L"Не обнаружен файл с данными этой установки. Получите новую копию установки.");
    return StartUpResult::NoDataFile;
  }
  state.archiveBaseName = ArchiveBaseName(state.archivePath);

  // A data file that cannot be opened leaves the archive closed, and the
  // options are then looked for on disk. One that is damaged ends the
  // program before anything is shown or written.
  StringList options;
  try {
    OpenPayload(state.binding, state.archivePath);
    options = LoadTextItem(kOptionsItem);
  } catch (const DamagedData& damaged) {
    CloseArchive();
    ShowNotice(Utf8ToWide(damaged.what()));
    return StartUpResult::Damaged;
  }

  state.appName = options.Value(kNameOption);
  if (state.appName.empty()) state.appName = state.archiveBaseName;
  view.SetFolderText(ExpandDirectoryTemplate(options.Value(kDirInstallOption), state.appName, folders));
  state.runCommand = options.Value(kRunOption);
  view.EnableRunOption(!state.runCommand.empty());
  view.SetCaption(state.appName);

  // Opened again by the installation run.
  CloseArchive();
  return StartUpResult::Ready;
}
