// The installation run: make sure the target folder exists, copy every
// entry of the data file below it while showing progress, then open the
// folder, start the installed program and close the window.
#pragma once

#include <string>

#include "installer/installer_shell.h"
#include "installer/installer_state.h"
#include "installer/main_window_view.h"

// The Install button. Warns when the folder cannot be made; a folder box
// that is empty (or relative below a missing folder) fails with "Unable to
// create directory".
void InstallClicked(const InstallerState& state, MainWindowView& view, InstallerShell& shell);

// Copies the data file's entries below `folder`. Failures of the runtime
// ("Cannot create file %s", "Stream write error", "Stream read error") and
// content that differs from its checksum (DamagedData) pass to the caller
// with the window left as it is: controls disabled, no post-actions, and
// nothing of the failing entry or after it on disk. So does a run that
// refuses the data file or one of its names, after telling the user.
void InstallTo(const InstallerState& state, const std::string& folder, MainWindowView& view, InstallerShell& shell);

// Entries are read in pieces of this size, the window kept responsive in
// between; an entry of at most one piece is read whole and written by a
// worker. The file writer hands the system smaller pieces still, for the
// reason given in file_writer_win.cpp.
constexpr size_t kCopyChunkSize = 256 << 10;
