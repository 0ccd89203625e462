// Drives Setup.exe from outside, as a user or a screen reader would: it
// starts the program, finds its windows and reads and presses their
// standard controls through window messages.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

class SetupProcess {
 public:
  // Starts the program with its own folder as the current directory unless
  // another is given.
  explicit SetupProcess(const std::string& program, const std::string& arguments = "",
                        const std::string& currentFolder = "");
  ~SetupProcess();
  SetupProcess(const SetupProcess&) = delete;
  SetupProcess& operator=(const SetupProcess&) = delete;

  // The visible main window (class TfrmMain), or nullptr after the wait.
  HWND WaitForMainWindow(DWORD milliseconds = 15000) const;
  // A visible top-level window of the process of this class.
  HWND WaitForWindow(const wchar_t* windowClass, DWORD milliseconds = 15000) const;
  // A visible dialog (class #32770) of the process other than `except`.
  HWND WaitForDialog(DWORD milliseconds = 15000, HWND except = nullptr) const;
  // The exit code, or nullopt while it still runs after the wait.
  std::optional<DWORD> WaitForExit(DWORD milliseconds = 15000) const;

  DWORD Id() const { return info_.dwProcessId; }
  HANDLE Handle() const { return info_.hProcess; }
  // The control that has the keyboard focus in the program's GUI thread.
  HWND FocusedControl() const;

 private:
  HWND FindTopWindow(const wchar_t* windowClass, HWND except) const;
  PROCESS_INFORMATION info_{};
};

struct ControlInfo {
  HWND handle;
  std::wstring windowClass;
  std::wstring text;
  RECT bounds;  // in the main window's client coordinates
  bool enabled;
  bool visible;
  LONG style;
};

std::wstring WindowText(HWND window);
std::wstring ClassOf(HWND window);
// The children of a window in z-order, which is creation and tab order.
std::vector<HWND> ChildWindows(HWND parent);
ControlInfo ReadControl(HWND mainWindow, HWND control);

// Presses a push button or toggles a check box as a click would.
void Click(HWND button);
bool IsChecked(HWND checkBox);

struct DialogInfo {
  std::wstring caption;
  std::wstring text;    // its label (the first static text with text)
  std::wstring button;  // its first button
};
DialogInfo ReadDialog(HWND dialog);
// Presses the dialog's first button (OK).
void PressFirstButton(HWND dialog);

// Where the tests run: under Wine, or on Windows itself, where some
// answers differ.
bool RunsUnderWine();
// The class of the shell's folder window: CabinetWClass on Windows,
// ExplorerWClass under Wine.
const wchar_t* FolderWindowClass();
// Whether this process runs elevated. On Windows only an elevated process
// can start Setup.exe, which asks for administrator rights, and send its
// window messages; under Wine every process is.
bool RunsElevated();

// The path Windows programs under Wine see for a Linux path.
std::string WindowsPathOf(const std::string& linuxPath);
