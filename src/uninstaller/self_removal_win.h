// The uninstaller cannot delete its own file while it runs, nor the folder
// that holds it. A copy of it, started as it ends, waits for it to end and
// deletes both; the copy's own file goes when its last handle closes.
#pragma once

#include <string>

// A folder of its own for the copy, below the Windows folder's Temp, made
// new (never one that stands there already) with an access list that lets
// only administrators and the system in: the copy runs elevated, and
// nobody else may put a DLL or another program beside it. Empty when none
// could be made.
std::string MakeAdministratorsFolder();

// Starts the copy, which removes the uninstaller and the install record in
// `target` (a full path ending with '\'), and then `target` once it is
// empty, after this process ends. False when the copy could not be
// started: the files then stay.
bool RemoveAfterExit(const std::string& target);

// The copy's side: what the command line of a copy asks for, done. False
// when the command line is not a copy's.
bool FinishRemoval(const wchar_t* commandLine);
