// Where Setup.exe's system DLLs come from: see system_dlls_win.cpp.
#pragma once

// Loads from the system folder the DLLs that the system's own DLLs would
// otherwise look for beside the program. Called once, first thing.
void LoadSystemDllsInAdvance();
