// What start-up finds out and the installation run uses. Strings are
// UTF-8, decoded from the data file and its options item.
#pragma once

#include <string>
#include <vector>

#include "pack/binding.h"

// What the options ask to register once the files are in place; nothing
// when `uninstall` is false.
struct RegistrationOptions {
  bool uninstall = false;
  std::string id;  // the product's own key, else its name makes one
  std::string publisher;
  std::string version;
  std::string shortcut;  // a payload file, relative to the target folder; empty: no shortcut
};

struct InstallerState {
  std::string runCommand;       // option "run"; empty when absent
  std::string appName;          // option "name", else the archive base name
  std::string archiveBaseName;  // the data file's name without folder and extension
  std::string archivePath;      // full path of the data file found at start-up: the first volume
  Binding binding{};            // what the program is bound to, if anything
  std::vector<std::string> laterVolumePaths{};  // bound to several volumes: those after the first, in order
  RegistrationOptions registration{};
};
