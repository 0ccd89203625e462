// Reads a program's branding back the way Windows shows it: the version
// resource's fields, whether its icon is the given .ico file's, and
// whether the header picture it loads is the given .bmp file's.
//   pe_resources PROGRAM.exe [ICON.ico [PICTURE.bmp]]
// Prints one "Field=value" line per field (UTF-8), then "icon=same" or
// "icon=different" when an icon file is given, and "picture=same" or
// "picture=different" when a picture is, and "language=TAG" when the
// program is branded with a language (packer dist --language).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/text.h"

namespace {

// The wide forms of RT_ICON and RT_GROUP_ICON.
const auto kIcon = MAKEINTRESOURCEW(3);
const auto kGroupIcon = MAKEINTRESOURCEW(14);

#pragma pack(push, 2)
struct IconDirectoryEntry {  // in an .ico file
  BYTE width, height, colours, reserved;
  WORD planes, bitCount;
  DWORD bytes, offset;
};
struct GroupIconEntry {  // in an RT_GROUP_ICON resource
  BYTE width, height, colours, reserved;
  WORD planes, bitCount;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

std::string ResourceBytes(HMODULE module, const wchar_t* type, const wchar_t* name) {
  HRSRC found = FindResourceW(module, name, type);
  if (!found) return {};
  const auto* data = static_cast<const char*>(LockResource(LoadResource(module, found)));
  return std::string(data, SizeofResource(module, found));
}

// The images of the program's first icon, in its order.
std::vector<std::string> ProgramIcon(HMODULE module) {
  const wchar_t* group = nullptr;
  EnumResourceNamesW(
      module, kGroupIcon,
      [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) -> BOOL {
        *reinterpret_cast<const wchar_t**>(found) = name;
        return FALSE;
      },
      reinterpret_cast<LONG_PTR>(&group));
  std::vector<std::string> images;
  if (!group) return images;
  const std::string directory = ResourceBytes(module, kGroupIcon, group);
  const WORD count = directory.size() >= 6 ? *reinterpret_cast<const WORD*>(directory.data() + 4) : 0;
  for (WORD i = 0; i < count && 6 + (i + 1) * sizeof(GroupIconEntry) <= directory.size(); ++i) {
    const auto* entry = reinterpret_cast<const GroupIconEntry*>(directory.data() + 6) + i;
    images.push_back(ResourceBytes(module, kIcon, MAKEINTRESOURCEW(entry->id)));
  }
  return images;
}

std::string ReadWholeFile(const wchar_t* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> IconFile(const wchar_t* path) {
  const std::string bytes = ReadWholeFile(path);
  std::vector<std::string> images;
  const WORD count = bytes.size() >= 6 ? *reinterpret_cast<const WORD*>(bytes.data() + 4) : 0;
  for (WORD i = 0; i < count && 6 + (i + 1) * sizeof(IconDirectoryEntry) <= bytes.size(); ++i) {
    const auto* entry = reinterpret_cast<const IconDirectoryEntry*>(bytes.data() + 6) + i;
    images.push_back(bytes.substr(entry->offset, entry->bytes));
  }
  return images;
}

void PrintVersion(const wchar_t* program) {
  DWORD ignored = 0;
  std::string info(GetFileVersionInfoSizeW(program, &ignored), '\0');
  if (info.empty() || !GetFileVersionInfoW(program, 0, static_cast<DWORD>(info.size()), info.data())) return;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length)) {
    const auto print = [](const char* field, DWORD high, DWORD low) {
      std::printf("%s=%u.%u.%u.%u\n", field, unsigned{HIWORD(high)}, unsigned{LOWORD(high)}, unsigned{HIWORD(low)},
                  unsigned{LOWORD(low)});
    };
    print("FixedFileVersion", fixed->dwFileVersionMS, fixed->dwFileVersionLS);
    print("FixedProductVersion", fixed->dwProductVersionMS, fixed->dwProductVersionLS);
  }
  for (const wchar_t* field : {L"ProductName", L"CompanyName", L"FileDescription", L"LegalCopyright", L"ProductVersion",
                               L"FileVersion", L"OriginalFilename"}) {
    wchar_t* value = nullptr;
    const std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + field;
    if (VerQueryValueW(info.data(), query.c_str(), reinterpret_cast<void**>(&value), &length) && length > 0) {
      std::printf("%s=%s\n", WideToUtf8(field).c_str(), WideToUtf8(value).c_str());
    }
  }
}

// The header picture as the window loads it (resource 100), and its bits
// against the file's.
bool SamePicture(HMODULE module, const wchar_t* bmpPath) {
  HANDLE picture = LoadImageW(module, MAKEINTRESOURCEW(100), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
  if (!picture) return false;
  BITMAP shown{};
  GetObjectW(picture, sizeof shown, &shown);
  DeleteObject(picture);
  const std::string file = ReadWholeFile(bmpPath);
  if (file.size() < 14 + sizeof(BITMAPINFOHEADER)) return false;
  const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(file.data() + 14);
  return shown.bmWidth == header->biWidth && shown.bmHeight == std::abs(header->biHeight) &&
         ResourceBytes(module, MAKEINTRESOURCEW(2), MAKEINTRESOURCEW(100)) == file.substr(14);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: pe_resources PROGRAM.exe [ICON.ico]\n");
    return 2;
  }
  PrintVersion(argv[1]);
  if (argc > 2) {
    HMODULE module = LoadLibraryExW(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    const std::vector<std::string> icon = module ? ProgramIcon(module) : std::vector<std::string>{};
    std::printf("icon=%s\n", !icon.empty() && icon == IconFile(argv[2]) ? "same" : "different");
    if (argc > 3) std::printf("picture=%s\n", module && SamePicture(module, argv[3]) ? "same" : "different");
    // RT_RCDATA 200, which the installer reads its language from.
    const std::string language = module ? ResourceBytes(module, MAKEINTRESOURCEW(10), MAKEINTRESOURCEW(200)) : "";
    if (!language.empty()) std::printf("language=%s\n", language.c_str());
  }
  return 0;
}
