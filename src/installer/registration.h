// What an installation registers once its last file is in place, when its
// options say uninstall=yes: the install record and the uninstaller in the
// target folder, a Start menu shortcut, the program's entry in Apps &
// features. A run that fails or is killed before registers nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "installer/installer_shell.h"
#include "installer/installer_state.h"

// What one run wrote below the target folder, relative to it.
struct WrittenPaths {
  std::vector<std::string> files;
  std::vector<std::string> folders;  // the folders it made, parents first
};

// The product's key below Uninstall: its id, else its name, with what a
// key cannot hold replaced, so that a repair or an update finds its entry.
std::string ProductKey(const InstallerState& state);

// Registers the installation in `target` (a full path ending with '\'), whose files
// take `installedBytes`. The record adds this run's files and folders to
// an earlier run's record. Fails as the shell's steps and the file writer
// do.
void RegisterInstallation(const InstallerState& state, const std::string& target, const WrittenPaths& written,
                          int64_t installedBytes, InstallerShell& shell);
