// A program as Apps & features lists it: the values of its entry below
// the machine's Uninstall key, which Windows' Settings, winget and
// inventory tools read. Strings are UTF-8.
#pragma once

#include <cstdint>
#include <string>

struct InstalledProgram {
  std::string key;  // the entry's own key below Uninstall: one per product
  std::string displayName;
  std::string displayVersion;
  std::string publisher;
  std::string installLocation;
  std::string uninstallString;  // the uninstaller's path, quoted
  std::string displayIcon;
  uint32_t estimatedSizeKiB = 0;
  std::string installDate;  // YYYYMMDD
};

// A shortcut in the Start menu's Programs folder of every user.
struct StartMenuShortcut {
  std::string name;    // the shortcut's file name without ".lnk"
  std::string file;    // what it starts, a full path
  std::string folder;  // where that starts
};
