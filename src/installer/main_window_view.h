// The main window as the installer's logic sees it. The Win32 window
// implements it; tests implement it to record what the logic did.
#pragma once

#include <string>

class MainWindowView {
 public:
  virtual ~MainWindowView() = default;

  // The window caption: the application's display name (ANSI).
  virtual void SetCaption(const std::string& text) = 0;
  // The folder box (ANSI).
  virtual std::string FolderText() const = 0;
  virtual void SetFolderText(const std::string& text) = 0;
  // The "start the application" option is usable only with a run command.
  virtual void EnableRunOption(bool enabled) = 0;
};
