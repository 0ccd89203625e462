// A stand-in for an installed program: it writes the folder it was started
// in to marker.txt there, so tests can see that it ran and where.
#include <windows.h>

#include <cstring>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  char folder[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, folder);
  HANDLE file = CreateFileA("marker.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  WriteFile(file, folder, static_cast<DWORD>(std::strlen(folder)), &written, nullptr);
  CloseHandle(file);
  return 0;
}
