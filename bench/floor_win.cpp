// The least a Win32 program can spend installing a data file, as the
// benchmark's floor: for each entry one CreateFileW, its content read from
// the data file and written in pieces of 32 KiB (the size at which this
// machine's writes are cheapest; reading the whole file into memory first
// cost a first touch of every page of it), CloseHandle, and
// CreateDirectoryW for each folder not made yet. No window, no checks, no
// progress; plain entries only (the payloads it is run on have no
// scrambled ones). A file already there is overwritten in place, as the
// peer does; with `replace`, each file is written beside its destination
// and renamed over it (MoveFileExW), the least a replace that keeps the old
// file until the new one is complete can spend.
//   floor DATA.dat TARGET_FOLDER [replace]
#include <windows.h>

#include <cstdio>
#include <set>
#include <string>

#include "pack/archive.h"
#include "platform/text.h"

int wmain(int argc, wchar_t** argv) {
  const bool replace = argc == 4 && std::wstring(argv[3]) == L"replace";
  if (argc != 3 && !replace) {
    std::fprintf(stderr, "usage: floor DATA.dat TARGET_FOLDER [replace]\n");
    return 2;
  }
  if (!OpenArchive(WideToUtf8(argv[1]))) return 1;
  const std::wstring target = std::wstring(argv[2]) + L"\\";
  CreateDirectoryW(argv[2], nullptr);
  std::set<std::wstring> made;
  for (int position = 0; position < ArchiveState.count; ++position) {
    const std::wstring name = Utf8ToWide(EntryAt(position).name);
    for (size_t slash = name.find(L'\\'); slash != std::wstring::npos; slash = name.find(L'\\', slash + 1)) {
      if (made.insert(name.substr(0, slash)).second)
        CreateDirectoryW((target + name.substr(0, slash)).c_str(), nullptr);
    }
    const std::wstring destination = target + name;
    const std::wstring writtenTo = replace ? destination + L".floor-tmp" : destination;
    HANDLE file = CreateFileW(writtenTo.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    bool ok = file != INVALID_HANDLE_VALUE;
    ReadEntryChunks(position, 32 << 10, [&](std::string_view piece) {
      DWORD written = 0;
      ok = ok && WriteFile(file, piece.data(), static_cast<DWORD>(piece.size()), &written, nullptr) &&
           written == piece.size();
    });
    CloseHandle(file);
    if (ok && replace) ok = MoveFileExW(writtenTo.c_str(), destination.c_str(), MOVEFILE_REPLACE_EXISTING);
    if (!ok) return 1;
  }
  return 0;
}
