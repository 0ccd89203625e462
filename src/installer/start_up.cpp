#include "installer/start_up.h"

#include <vector>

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
  std::vector<std::string> dataFiles;
  ListFiles(folders.program, "*.dat", dataFiles);
  if (dataFiles.empty()) {
    ShowNotice(L"Не обнаружен файл с данными.");
    return StartUpResult::NoDataFile;
  }
  // Other data files beside the first are ignored.
  state.archivePath = dataFiles.front();
  state.archiveBaseName = ArchiveBaseName(state.archivePath);

  // A data file that cannot be opened leaves the archive closed, and the
  // options are then looked for on disk. One that is damaged ends the
  // program before anything is shown or written.
  StringList options;
  try {
    OpenArchive(state.archivePath);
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
