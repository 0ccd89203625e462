// The main window as the installer's logic sees it. The Win32 window
// implements it; tests implement it to record what the logic did.
#pragma once

#include <string>

class MainWindowView {
 public:
  virtual ~MainWindowView() = default;

  // The window caption: the application's display name.
  virtual void SetCaption(const std::string& text) = 0;
  // The folder box.
  virtual std::string FolderText() const = 0;
  virtual void SetFolderText(const std::string& text) = 0;
  // The "start the application" option is usable only with a run command.
  virtual void EnableRunOption(bool enabled) = 0;

  // The installation run: Install, Exit, Choose and the folder box are
  // disabled for good, in that order; the two options stay usable.
  virtual void DisableControlsForRun() = 0;
  virtual void SetProgressRange(int maximum) = 0;
  virtual void SetProgressPosition(int position) = 0;
  // Lets the window handle its pending messages (paint, input).
  virtual void ProcessMessages() = 0;
  virtual bool GoToFolderChecked() const = 0;
  virtual bool RunChecked() const = 0;
  // Closes the window, which ends the program.
  virtual void Close() = 0;
};
