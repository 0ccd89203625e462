// The program's entry in Apps & features: a key below
// HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall, in the
// registry's 64-bit view, as Windows' guidance for programs installed per
// machine has it. advapi32 is loaded on first use, from the system folder.
#pragma once

#include <string>

#include "platform/installed_program.h"

// Writes the entry, replacing one of its key. Fails with the text
// "Cannot register %1 in the list of installed programs" (the display
// name), the call that failed and the system's reason.
void RegisterInstalledProgram(const InstalledProgram& program);

// Removes the entry of `key`, with everything below it; true when none is
// left.
bool UnregisterInstalledProgram(const std::string& key);
