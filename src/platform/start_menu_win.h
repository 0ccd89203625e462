// Shortcuts in the Start menu's Programs folder of every user
// (FOLDERID_CommonPrograms), made and read through the shell's IShellLinkW.
#pragma once

#include <optional>
#include <string>

#include "platform/installed_program.h"

// The shortcut's full path: NAME.lnk in that folder; empty when the shell
// does not give the folder.
std::string StartMenuShortcutPath(const std::string& name);

// Writes the shortcut, replacing one of its name. Fails with "Cannot
// create file %1" (the shortcut's path), the call that failed and the
// system's reason.
void AddStartMenuShortcut(const StartMenuShortcut& shortcut);

// The file the shortcut at `path` starts; none when it cannot be read.
std::optional<std::string> ShortcutTarget(const std::string& path);
