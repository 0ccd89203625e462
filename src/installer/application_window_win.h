// The program's taskbar entry. The taskbar shows the application title
// (the program file's name), while the main window's caption shows the
// display name from the options: so the entry belongs to a window of its
// own, an invisible owner of the main window. Owned windows get no taskbar
// button of their own, and minimising the owner hides them with it.
#pragma once

#include <windows.h>

class ApplicationWindow {
 public:
  explicit ApplicationWindow(HINSTANCE instance);
  ~ApplicationWindow();
  ApplicationWindow(const ApplicationWindow&) = delete;
  ApplicationWindow& operator=(const ApplicationWindow&) = delete;

  HWND Handle() const { return window_; }
  // Shows the taskbar entry for the given main window.
  void Show(HWND mainWindow);

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND window_ = nullptr;
  HWND mainWindow_ = nullptr;
};
