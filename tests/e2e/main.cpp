#include <cstdio>

#include "setup_folder.h"

std::string g_setupExe;
std::string g_markerExe;

DialogInfo Answer(const SetupProcess& setup) {
  HWND dialog = setup.WaitForDialog();
  if (!dialog) return {};
  DialogInfo info = ReadDialog(dialog);
  PressFirstButton(dialog);
  return info;
}

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: window_tests SETUP.EXE MARKER.EXE\n");
    return 2;
  }
  const auto windowsPath = [](const char* path) { return path[0] == '/' ? WindowsPathOf(path) : std::string(path); };
  g_setupExe = windowsPath(argv[1]);
  g_markerExe = windowsPath(argv[2]);
  return RUN_ALL_TESTS();
}
