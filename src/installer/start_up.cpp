#include "installer/start_up.h"

#include <vector>

#include "installer/payload.h"
#include "pack/archive.h"
#include "pack/checksums.h"
#include "pack/named_item.h"
#include "platform/cp1251.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/path_strings.h"
#include "platform/text.h"
#include "platform/texts.h"

std::string ArchiveBaseName(const std::string& archivePath) {
  std::string name = FileNamePart(archivePath);
  if (const size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
  return name;
}

namespace {

// `missing` counts from 0; a payload of several volumes says which one.
std::wstring MissingDataFileText(const Binding& binding, size_t missing) {
  if (binding.kind == BindingKind::None) return WideText(TextId::NoDataFile);
  std::string which;
  if (binding.VolumeCount() > 1) {
    which = FormatText(TextId::VolumeOfVolumes, {std::to_string(missing + 1), std::to_string(binding.VolumeCount())});
  }
  return Utf8ToWide(FormatText(TextId::NoOwnDataFile, {which}));
}

}  // namespace

StartUpResult StartUp(InstallerState& state, MainWindowView& view, const TemplateFolders& folders) {
  // Other data files beside the ones found are ignored.
  std::vector<std::string> volumes = FindPayload(state.binding, folders.program, ProgramPath());
  for (size_t volume = 0; volume < volumes.size(); ++volume) {
    if (!volumes[volume].empty()) continue;
    ShowNotice(MissingDataFileText(state.binding, volume));
    return StartUpResult::NoDataFile;
  }
  state.archivePath = volumes.front();
  state.laterVolumePaths.assign(volumes.begin() + 1, volumes.end());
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

  // The language the options choose wins over the one the program was
  // branded with; what was said before they were read spoke that one.
  if (const std::string language = options.Value(kLanguageOption); !language.empty()) {
    SetLanguage(PickLanguage(language, UserLanguageTag()));
  }
  state.appName = options.Value(kNameOption);
  if (state.appName.empty()) state.appName = state.archiveBaseName;
  view.SetFolderText(ExpandDirectoryTemplate(options.Value(kDirInstallOption), state.appName, folders));
  state.runCommand = options.Value(kRunOption);
  view.EnableRunOption(!state.runCommand.empty());
  view.SetCaption(state.appName);
  state.registration = {cp1251::SameTextIgnoreCase(options.Value(kUninstallOption), "yes"), options.Value(kIdOption),
                        options.Value(kPublisherOption), options.Value(kVersionOption), options.Value(kShortcutOption)};

  // Opened again by the installation run.
  CloseArchive();
  return StartUpResult::Ready;
}
