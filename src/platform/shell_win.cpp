#include <windows.h>

#include <shlobj.h>

#include "platform/path_strings.h"
#include "platform/shell.h"
#include "platform/system_calls_win.h"
#include "platform/system_library_win.h"
#include "platform/text.h"
#include "platform/unique_handle_win.h"

namespace {

// shell32 exports these two only by ordinal on old systems, so they are
// looked up by ordinal everywhere.
const char* const kFreeIdListOrdinal = MAKEINTRESOURCEA(155);            // ILFree
const char* const kCreateIdListFromPathOrdinal = MAKEINTRESOURCEA(162);  // SHSimpleIDListFromPath

void FreeIdList(LPITEMIDLIST list) {
  static const auto free = Shell32<void(WINAPI*)(LPITEMIDLIST)>(kFreeIdListOrdinal);
  if (list && free) free(list);
}

struct IdListTraits {
  using Handle = LPITEMIDLIST;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle h) { FreeIdList(h); }
};

using UniqueIdList = Unique<IdListTraits>;

// An identifier list for the path, which the NT family takes in UTF-16.
UniqueIdList PathToIdList(const std::string& path) {
  static const auto fromPath = Shell32<LPITEMIDLIST(WINAPI*)(const wchar_t*)>(kCreateIdListFromPathOrdinal);
  return UniqueIdList(fromPath ? fromPath(Utf8ToWide(path).c_str()) : nullptr);
}

// The folder of an identifier list, of any length where the system can
// tell it (the plain call fills at most MAX_PATH characters).
std::string PathFromIdList(LPCITEMIDLIST list) {
  using PathFromListEx = BOOL(WINAPI*)(LPCITEMIDLIST, PWSTR, DWORD, GPFIDL_FLAGS);
  static const auto pathFromListEx = Shell32<PathFromListEx>("SHGetPathFromIDListEx");
  static const auto pathFromList = Shell32<decltype(&SHGetPathFromIDListW)>("SHGetPathFromIDListW");
  std::wstring path(pathFromListEx ? 32768 : MAX_PATH, L'\0');
  const BOOL found = pathFromListEx ? pathFromListEx(list, path.data(), static_cast<DWORD>(path.size()), GPFIDL_DEFAULT)
                                    : pathFromList && pathFromList(list, path.data());
  return found ? WideToUtf8(path.c_str()) : std::string();
}

}  // namespace

void EnsureShellApartment() {
  struct Apartment {
    Apartment() : initialized(SUCCEEDED(win32::OleInitialize())) {}
    ~Apartment() {
      if (initialized) win32::OleUninitialize();
    }
    bool initialized;
  };
  static const Apartment apartment;
}

std::string BrowseForFolder(const std::wstring& prompt, const std::string& initialPath, bool fileSystemOnly) {
  EnsureShellApartment();
  UniqueIdList root;
  if (!initialPath.empty()) root = PathToIdList(ParentPath(initialPath));

  wchar_t displayName[MAX_PATH + 1] = {};
  BROWSEINFOW info{};
  info.hwndOwner = GetActiveWindow();
  info.pidlRoot = root.get();
  info.pszDisplayName = displayName;
  info.lpszTitle = prompt.c_str();
  info.ulFlags =
      BIF_DONTGOBELOWDOMAIN | BIF_STATUSTEXT | BIF_NEWDIALOGSTYLE | (fileSystemOnly ? BIF_RETURNONLYFSDIRS : 0);
  UniqueIdList chosen(win32::SHBrowseForFolderW(&info));
  return chosen ? PathFromIdList(chosen.get()) : std::string();
}

void ShellOpen(const std::string& file, const std::string& parameters, const std::string& action) {
  EnsureShellApartment();
  win32::ShellExecuteW(Utf8ToWide(action).c_str(), Utf8ToWide(file).c_str(), Utf8ToWide(parameters).c_str(), SW_SHOW);
}
