// Drives an installation and then its uninstaller for pictures of the
// uninstaller's question and progress, taken from outside the program
// (tests/wine/uninstaller-shots.sh).
//   uninstaller_shots SETUP.EXE TARGET_FOLDER SIGNAL_FOLDER
// Installs into TARGET_FOLDER, starts TARGET_FOLDER\uninstall.exe and
// writes SIGNAL_FOLDER\question once its question shows; after
// SIGNAL_FOLDER\yes appears it answers Yes and writes
// SIGNAL_FOLDER\progress once the progress shows. Exits with the
// uninstaller's exit code.
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/text.h"
#include "window_driver.h"

namespace {

bool Exists(const std::string& path) { return GetFileAttributesW(Utf8ToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

void Touch(const std::string& path) {
  CloseHandle(CreateFileW(Utf8ToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
}

// Arguments arrive wide: a folder's name may hold characters that the
// ANSI code page does not.
std::string Windows(const wchar_t* argument) {
  const std::string path = WideToUtf8(argument);
  return path.starts_with('/') ? WindowsPathOf(path) : path;
}

int Shoot(const std::string& setupExe, const std::string& target, const std::string& signals) {
  {
    SetupProcess setup(setupExe);
    HWND window = setup.WaitForMainWindow();
    if (!window) return 10;
    const std::vector<HWND> controls = ChildWindows(window);
    SendMessageW(controls[8], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Utf8ToWide(target).c_str()));
    for (HWND box : {controls[9], controls[11]}) {
      if (IsChecked(box) && IsWindowEnabled(box)) SendMessageW(box, BM_CLICK, 0, 0);
    }
    Click(controls[6]);
    if (setup.WaitForExit(600000) != 0u) return 11;
  }
  SetupProcess uninstaller(target + "\\uninstall.exe");
  HWND question = uninstaller.WaitForDialog();
  if (!question) return 12;
  Touch(signals + "\\question");
  while (!Exists(signals + "\\yes")) Sleep(10);
  Click(GetDlgItem(question, IDYES));
  if (uninstaller.WaitForDialog(15000, question)) Touch(signals + "\\progress");
  const auto code = uninstaller.WaitForExit(600000);
  return code ? static_cast<int>(*code) : 13;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: uninstaller_shots SETUP.EXE TARGET SIGNALS\n");
    return 2;
  }
  return Shoot(Windows(argv[1]), Windows(argv[2]), Windows(argv[3]));
}
