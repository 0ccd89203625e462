// The installer's one window, frmMain: a white header with title and
// picture, the target folder with its Choose button, two options, a
// progress bar, and the Install and Exit buttons. The window only turns
// messages into handler calls and state into controls; the logic lives in
// the start-up and installation modules.
#pragma once

#include <windows.h>

#include "installer/application_window_win.h"
#include "installer/installer_state.h"
#include "installer/main_window_view.h"
#include "platform/unique_handle_win.h"

class TfrmMain final : public MainWindowView {
 public:
  // Creates the window hidden, owned by the taskbar entry's window, runs
  // FormCreate and shows it. False when start-up ended the program instead
  // (no data file).
  bool Create(HINSTANCE instance, ApplicationWindow& application);
  HWND Handle() const { return window_; }

  // The controls, in declaration order. Public like a form's published
  // fields: the layout table in the window code refers to them.
  HWND Progress = nullptr;
  HWND butClose = nullptr;
  HWND butInstall = nullptr;
  HWND Bevel1 = nullptr;
  HWND Panel1 = nullptr;
  HWND Bevel2 = nullptr;
  HWND Image1 = nullptr;
  HWND lbProcess = nullptr;
  HWND lbBoldTitle = nullptr;
  HWND lbTitle = nullptr;
  HWND edDir = nullptr;
  HWND lbDirProg = nullptr;
  HWND chGoDir = nullptr;
  HWND butDirSel = nullptr;
  HWND chRun = nullptr;

  // MainWindowView
  void SetCaption(const std::string& text) override;
  std::string FolderText() const override;
  void SetFolderText(const std::string& text) override;
  void EnableRunOption(bool enabled) override;
  void DisableControlsForRun() override;
  void SetProgressRange(int maximum) override;
  void SetProgressPosition(int position) override;
  void ProcessMessages() override;
  bool GoToFolderChecked() const override;
  bool RunChecked() const override;
  void Close() override;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void CreateControls();
  void Layout(int dpi);
  // The texts of the program's language, and the mirrored layout of a
  // right-to-left one.
  void ShowLanguage();
  void OnCommand(HWND control);
  void PressFocusedButton();
  void ShowProgressPosition();

  void butCloseClick();
  void butDirSelClick();
  bool FormCreate();
  void butInstallClick();

  HINSTANCE instance_ = nullptr;
  HWND owner_ = nullptr;
  HWND window_ = nullptr;
  HWND focused_ = nullptr;
  InstallerState state_;
  // While the installation run copies, closing the window waits for it.
  bool running_ = false;
  ULONGLONG lastMessagePump_ = 0;
  int progressPosition_ = 0;
  ULONGLONG lastProgressUpdate_ = 0;

  int dpi_ = USER_DEFAULT_SCREEN_DPI;
  UniqueGdiObject font_;
  UniqueGdiObject boldFont_;
  UniqueGdiObject headerPicture_;
};
