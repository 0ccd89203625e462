// The desktop shell: the folder picker and shell execution.
#pragma once

#include <string>

// Makes the calling thread a COM apartment (single-threaded, with OLE)
// for the rest of the program, the first time it is called: the shell's
// calls want COM on the thread that makes them (Windows may refuse them
// without it), and the new-style folder picker needs OLE. Every shell call
// here makes sure of it; all come from the window's thread. Made at
// start-up instead, it would cost every run 20-80 ms under Wine.
void EnsureShellApartment();

// Shows the shell's folder picker; returns the chosen folder as the shell
// gives it (a trailing backslash only at a drive root), or "" when the user
// cancels or picks something that is not a file-system folder.
std::string BrowseForFolder(const std::wstring& prompt, const std::string& initialPath, bool fileSystemOnly);

// Hands the file to the shell with the given action; the answer is ignored.
void ShellOpen(const std::string& file, const std::string& parameters, const std::string& action);

// Whether this process runs elevated, as an installer normally does:
// whatever it starts directly runs as administrator too.
bool RunsElevated();

// Asks the desktop shell of the user who is logged on to start `program`
// (a full path) with `arguments` in `folder`, shown normally, so that it
// runs with that user's own rights. False when any step of the way is not
// there (no shell running, Server Core, Wine); nothing has started then.
bool StartThroughDesktopShell(const std::string& program, const std::string& arguments, const std::string& folder);
