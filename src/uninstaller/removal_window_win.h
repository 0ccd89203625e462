// The uninstaller's progress: a small window with a label and a progress
// bar, shown only once the removal has taken longer than a moment.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

#include "platform/unique_handle_win.h"

class RemovalWindow {
 public:
  RemovalWindow(const std::wstring& caption, size_t total);
  ~RemovalWindow();
  RemovalWindow(const RemovalWindow&) = delete;
  RemovalWindow& operator=(const RemovalWindow&) = delete;

  // `done` of the files are removed: moves the bar, shows the window once
  // the removal has taken long enough, and handles its messages.
  void Progress(size_t done);

 private:
  UniqueGdiObject font_;
  HWND window_ = nullptr;
  HWND bar_ = nullptr;
  size_t total_;
  DWORD started_;
  DWORD lastLook_;
  bool shown_ = false;
};
