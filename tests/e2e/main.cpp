#include <cstdio>

#include "installation.h"
#include "platform/path_strings.h"
#include "platform/text.h"

std::string g_setupExe;
std::string g_setupWindowsRulesExe;
std::string g_markerExe;
std::string g_plantedDll;
std::string g_smallDisk;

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

// The arguments come through the wide API: the build folder may be named
// in any script, beyond the ANSI code page.
int wmain(int argc, wchar_t** wideArgv) {
  std::vector<std::string> arguments;
  for (int i = 0; i < argc; ++i) arguments.push_back(WideToUtf8(wideArgv[i]));
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  testing::InitGoogleTest(&argc, argv.data());
  if (argc < 5) {
    std::fprintf(stderr, "usage: window_tests SETUP.EXE MARKER.EXE PLANTED.DLL SETUP_WINDOWS_RULES.EXE\n");
    return 2;
  }
  const auto windowsPath = [](const std::string& path) { return path[0] == '/' ? WindowsPathOf(path) : path; };
  g_setupExe = windowsPath(argv[1]);
  g_markerExe = windowsPath(argv[2]);
  g_plantedDll = windowsPath(argv[3]);
  g_setupWindowsRulesExe = windowsPath(argv[4]);
  if (const wchar_t* smallDisk = _wgetenv(L"SETUP_SMALL_DISK")) g_smallDisk = windowsPath(WideToUtf8(smallDisk));
  return RUN_ALL_TESTS();
}
