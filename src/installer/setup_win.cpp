// The program entry of Setup.exe.
#include <windows.h>

#include <commctrl.h>

#include <cstdlib>

#include "installer/main_window_win.h"
#include "installer/own_binding_win.h"
#include "installer/resources/resource_ids.h"
#include "installer/system_dlls_win.h"
#include "pack/archive.h"
#include "platform/text.h"
#include "platform/texts.h"
#include "uninstaller/uninstaller_win.h"

namespace {

// The language the vendor branded the program with (packer dist
// --language); empty when none was.
std::string BrandedLanguage(HINSTANCE instance) {
  HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(IDR_LANGUAGE), MAKEINTRESOURCEW(10));  // RT_RCDATA
  const void* bytes = found ? LockResource(LoadResource(instance, found)) : nullptr;
  return bytes ? std::string(static_cast<const char*>(bytes), SizeofResource(instance, found)) : std::string();
}

void RunMessageLoop(HWND window) {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    // The dialog manager gives the window Tab navigation and lets Enter
    // and Space act on the focused button.
    if (IsDialogMessageW(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace

// The runtime's default terminate handler prints the escaping exception's
// demangled type name, and its demangler is a fifth of this program. No
// exception is meant to escape (handlers catch at the window's boundary),
// so ending at once is enough.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // Before anything can load a DLL: every DLL loaded from now on, by us or
  // by the system's DLLs on our behalf, comes from the system folder only,
  // never from beside the program (see system_dlls_win.cpp).
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
  LoadSystemDllsInAdvance();
  // Everything the program says from here on, also before its options are
  // read, speaks the branded language.
  SetLanguage(PickLanguage(BrandedLanguage(instance), UserLanguageTag()));

  // Module start-up: the archive starts closed.
  CloseArchive();
  const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  // The copy of this program that an installation wrote as its
  // uninstaller installs nothing.
  if (OwnBinding().kind == BindingKind::Uninstaller) return RunUninstaller(GetCommandLineW());

  int exitCode = 1;  // start-up found no data file
  {
    ApplicationWindow application(instance);
    TfrmMain frmMain;
    if (frmMain.Create(instance, application)) {
      RunMessageLoop(frmMain.Handle());
      exitCode = 0;
    }
  }

  // Module clean-up.
  CloseArchive();
  return exitCode;
}
