// Where Setup.exe's system DLLs come from. An installer is started from a
// downloads folder, where anyone's files lie, and runs elevated: no DLL may
// ever be loaded from beside it or from the current directory.
//
// The loader maps a program's imports, and theirs, before the program's
// first line, searching the program's own folder first. Windows protects
// only its KnownDLLs that way, and Wine none: its user32 imports version.dll
// and loads imm32, and its comctl32 loads uxtheme. So Setup.exe imports only
// kernel32 and msvcrt; user32, gdi32 and comctl32 are bound on the first
// call into them (cmake/delay_import.cmake), through the hook below, which
// loads them from the system folder. By then WinMain has restricted every
// later load, theirs included, to the system folder as well.
//
// Wine binds the delay-loaded DLLs of its own DLLs without heeding that
// restriction: those are loaded from the system folder in advance, and are
// then found loaded. The planting test (tests/e2e/dll_planting_test.cpp)
// shows which: uxtheme's msimg32, when a themed control is first drawn.
#include "installer/system_dlls_win.h"

#include <windows.h>

#include <delayimp.h>

namespace {

FARPROC WINAPI LoadFromSystemFolder(unsigned notification, PDelayLoadInfo info) {
  if (notification != dliNotePreLoadLibrary) return nullptr;
  // The activation context of the manifest still applies: comctl32 comes
  // in version 6 from the side-by-side store.
  return reinterpret_cast<FARPROC>(LoadLibraryExA(info->szDll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
}

}  // namespace

void LoadSystemDllsInAdvance() {
  static constexpr const wchar_t* kNames[] = {L"msimg32.dll"};
  for (const wchar_t* name : kNames) LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

// Consulted by the runtime's delay-load helper before each DLL it binds.
PfnDliHook __pfnDliNotifyHook2 = LoadFromSystemFolder;
