// Everything before the user sees the window: finding the data file,
// reading the options and filling in the window.
#pragma once

#include "installer/installer_state.h"
#include "installer/main_window_view.h"
#include "installer/options.h"

enum class StartUpResult {
  Ready,       // the window is filled in and is to be shown
  NoDataFile,  // the user was told; the program ends with exit code 1
  Damaged,     // the data file or its options are not what was packed: as above
};

// Looks for "*.dat" in the program's folder (`folders.program`) and takes
// the first the file system lists. Failures of the runtime (an options file
// on disk that cannot be opened) pass to the caller, with the steps done so
// far left in place.
StartUpResult StartUp(InstallerState& state, MainWindowView& view, const TemplateFolders& folders);

// The data file's name without folder and without its extension (from the
// last '.' of the name).
std::string ArchiveBaseName(const std::string& archivePath);
