// A desktop shell of the tests' own: the automation objects that an
// elevated Setup.exe asks, one after the other, to start the installed
// program as the logged-on user (platform/desktop_shell_win.cpp). Each
// step can be made to fail. Its ShellExecute records what it was asked and
// starts the program as the shell would: in the folder given, with the
// arguments given, shown as asked.
#pragma once

#include <windows.h>

#include <exdisp.h>

#include <functional>
#include <string>

// The steps of the way, in the order they are taken.
enum class DesktopShellStep {
  None,
  ShellWindow,      // GetShellWindow: a desktop shell runs
  FindWindow,       // IShellWindows::FindWindowSW(SWC_DESKTOP)
  ServiceProvider,  // the desktop's IServiceProvider
  TopLevelBrowser,  // QueryService(SID_STopLevelBrowser) for IShellBrowser
  ActiveView,       // IShellBrowser::QueryActiveShellView
  Background,       // IShellView::GetItemObject(SVGIO_BACKGROUND) for IDispatch
  FolderView,       // the background's IShellFolderViewDual
  Application,      // IShellFolderViewDual::get_Application
  ShellDispatch,    // the application's IShellDispatch2
  Execute,          // IShellDispatch2::ShellExecute
  Count
};

struct ShellExecuteCall {
  std::wstring file, arguments, folder, operation;
  int show = 0;
};

// The shell windows object to start from, failing at `failing` (None: at
// no step). It lives as long as the program.
IShellWindows* FakeShellWindows(DesktopShellStep failing, std::function<void(const ShellExecuteCall&)> executed);
