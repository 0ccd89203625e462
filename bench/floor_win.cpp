// The least a Win32 program can spend installing a data file, as the
// benchmark's floor: the whole file read into memory first, then for each
// entry one CreateFileW, WriteFile and CloseHandle, and CreateDirectoryW
// for each folder not made yet. No window, no checks, no progress; plain
// entries only (the payloads it is run on have no scrambled ones).
// A file already there is overwritten in place, as the peer does; with
// `replace`, each file is written beside its destination and renamed over
// it (MoveFileExW), the least a replace that keeps the old file until the
// new one is complete can spend.
//   floor DATA.dat TARGET_FOLDER [replace]
#include <windows.h>

#include <cstdio>
#include <set>
#include <string>

#include "pack/archive.h"
#include "platform/text.h"

namespace {

std::string ReadWhole(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  LARGE_INTEGER size{};
  GetFileSizeEx(file, &size);
  std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
  DWORD read = 0;
  for (size_t at = 0; at < bytes.size(); at += read) {
    if (!ReadFile(file, bytes.data() + at, static_cast<DWORD>(bytes.size() - at), &read, nullptr) || !read) break;
  }
  CloseHandle(file);
  return bytes;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const bool replace = argc == 4 && std::wstring(argv[3]) == L"replace";
  if (argc != 3 && !replace) {
    std::fprintf(stderr, "usage: floor DATA.dat TARGET_FOLDER [replace]\n");
    return 2;
  }
  const std::string data = ReadWhole(argv[1]);
  if (!OpenArchiveFrom(WideToUtf8(argv[1]), std::make_unique<MemoryStream>(data))) return 1;
  const std::wstring target = std::wstring(argv[2]) + L"\\";
  CreateDirectoryW(argv[2], nullptr);
  std::set<std::wstring> made;
  for (const TData& entry : ArchiveState.entries) {
    const std::wstring name = Utf8ToWide(entry.name);
    for (size_t slash = name.find(L'\\'); slash != std::wstring::npos; slash = name.find(L'\\', slash + 1)) {
      if (made.insert(name.substr(0, slash)).second)
        CreateDirectoryW((target + name.substr(0, slash)).c_str(), nullptr);
    }
    const std::wstring destination = target + name;
    const std::wstring writtenTo = replace ? destination + L".floor-tmp" : destination;
    HANDLE file = CreateFileW(writtenTo.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    bool ok = file != INVALID_HANDLE_VALUE &&
              WriteFile(file, data.data() + entry.offset, static_cast<DWORD>(entry.size), &written, nullptr) &&
              written == static_cast<DWORD>(entry.size);
    CloseHandle(file);
    if (ok && replace) ok = MoveFileExW(writtenTo.c_str(), destination.c_str(), MOVEFILE_REPLACE_EXISTING);
    if (!ok) return 1;
  }
  return 0;
}
