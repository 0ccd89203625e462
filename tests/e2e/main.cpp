#include <cstdio>

#include "installation.h"
#include "platform/path_strings.h"

std::string g_setupExe;
std::string g_markerExe;
std::string g_plantedDll;

DialogInfo Answer(const SetupProcess& setup) {
  HWND dialog = setup.WaitForDialog();
  if (!dialog) return {};
  DialogInfo info = ReadDialog(dialog);
  PressFirstButton(dialog);
  return info;
}

bool WaitUntil(const std::function<bool()>& done, DWORD milliseconds) {
  for (DWORD waited = 0; !done(); waited += 20) {
    if (waited >= milliseconds) return false;
    Sleep(20);
  }
  return true;
}

std::vector<std::string> WaitForMarker(const std::string& folder, DWORD milliseconds) {
  const std::string marker = AddTrailingBackslash(folder) + "marker.txt";
  std::string record;
  WaitUntil([&] { return !(record = TempFolder::ReadFile(marker)).empty(); }, milliseconds);
  std::vector<std::string> lines;
  while (!record.empty()) lines.push_back(SplitAtFirst(record, "\n"));
  return lines;
}

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc < 4) {
    std::fprintf(stderr, "usage: window_tests SETUP.EXE MARKER.EXE PLANTED.DLL\n");
    return 2;
  }
  const auto windowsPath = [](const char* path) { return path[0] == '/' ? WindowsPathOf(path) : std::string(path); };
  g_setupExe = windowsPath(argv[1]);
  g_markerExe = windowsPath(argv[2]);
  g_plantedDll = windowsPath(argv[3]);
  return RUN_ALL_TESTS();
}
