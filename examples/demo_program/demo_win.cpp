// demo.exe: the program the demo installer installs and starts. It says
// where it was started from, which shows that the installer made the
// installation folder the current directory.
#include <windows.h>

#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  wchar_t folder[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, folder);
  const std::wstring text = L"Демо установлено и запущено.\r\n\r\nТекущий каталог: " + std::wstring(folder);
  MessageBoxW(nullptr, text.c_str(), L"Demo", MB_OK | MB_ICONINFORMATION);
  return 0;
}
