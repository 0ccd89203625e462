#include <windows.h>

#include <ole2.h>
#include <shlobj.h>

#include "platform/path_strings.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "platform/unique_handle_win.h"

namespace {

// shell32 exports these two only by ordinal on old systems, so they are
// looked up by ordinal everywhere.
constexpr WORD kFreeIdListOrdinal = 155;            // ILFree
constexpr WORD kCreateIdListFromPathOrdinal = 162;  // SHSimpleIDListFromPath

template <typename Function>
Function Shell32Ordinal(WORD ordinal) {
  return reinterpret_cast<Function>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"shell32.dll"), MAKEINTRESOURCEA(ordinal))));
}

void FreeIdList(LPITEMIDLIST list) {
  using Free = void(WINAPI*)(LPITEMIDLIST);
  if (list) Shell32Ordinal<Free>(kFreeIdListOrdinal)(list);
}

struct IdListTraits {
  using Handle = LPITEMIDLIST;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle h) { FreeIdList(h); }
};

using UniqueIdList = Unique<IdListTraits>;

// An identifier list for the path: the NT family takes the path in UTF-16.
UniqueIdList PathToIdList(const std::string& path) {
  using FromPath = LPITEMIDLIST(WINAPI*)(const void*);
  const auto fromPath = Shell32Ordinal<FromPath>(kCreateIdListFromPathOrdinal);
  if (IsNtPlatform()) return UniqueIdList(fromPath(AnsiToWide(path).c_str()));
  return UniqueIdList(fromPath(path.c_str()));
}

// The new-style folder picker needs OLE on the thread. Started on first use
// rather than at start-up, where it would cost every run tens of
// milliseconds; ended when the program ends.
void EnsureOleForPicker() {
  struct Ole {
    Ole() { OleInitialize(nullptr); }
    ~Ole() { OleUninitialize(); }
  };
  static const Ole ole;
}

}  // namespace

bool IsNtPlatform() {
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;  // 148 bytes
  return GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

std::string BrowseForFolder(const std::wstring& prompt, const std::string& initialPath, bool fileSystemOnly) {
  EnsureOleForPicker();
  UniqueIdList root;
  if (!initialPath.empty()) root = PathToIdList(ParentPath(initialPath));

  char buffer[MAX_PATH + 1] = {};
  // The A form of the picker takes an ANSI title.
  const std::string title = WideToAnsi(prompt);

  BROWSEINFOA info{};
  info.hwndOwner = GetActiveWindow();
  info.pidlRoot = root.get();
  info.pszDisplayName = buffer;
  info.lpszTitle = title.c_str();
  info.ulFlags =
      BIF_DONTGOBELOWDOMAIN | BIF_STATUSTEXT | BIF_NEWDIALOGSTYLE | (fileSystemOnly ? BIF_RETURNONLYFSDIRS : 0);
  UniqueIdList chosen(SHBrowseForFolderA(&info));
  if (!chosen || !SHGetPathFromIDListA(chosen.get(), buffer)) return {};
  return buffer;
}

void ShellOpen(const std::string& file, const std::string& parameters, const std::string& action) {
  ShellExecuteA(nullptr, action.c_str(), file.c_str(), parameters.c_str(), "", SW_SHOW);
}
