#include <windows.h>

#include <shlobj.h>

#include "platform/path_strings.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "platform/unique_handle_win.h"

namespace {

// shell32 and ole32 bring a dozen more libraries with them, and only the
// folder picker and the shell actions after an installation need them: they
// are loaded on first use, from the system folder only, instead of at every
// start.
template <typename Function>
Function SystemFunction(const wchar_t* library, const char* nameOrOrdinal) {
  HMODULE module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  return reinterpret_cast<Function>(reinterpret_cast<void*>(module ? GetProcAddress(module, nameOrOrdinal) : nullptr));
}

template <typename Function>
Function Shell32(const char* nameOrOrdinal) {
  return SystemFunction<Function>(L"shell32.dll", nameOrOrdinal);
}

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

// An identifier list for the path: the NT family takes the path in UTF-16.
UniqueIdList PathToIdList(const std::string& path) {
  static const auto fromPath = Shell32<LPITEMIDLIST(WINAPI*)(const void*)>(kCreateIdListFromPathOrdinal);
  if (!fromPath) return UniqueIdList();
  if (IsNtPlatform()) return UniqueIdList(fromPath(AnsiToWide(path).c_str()));
  return UniqueIdList(fromPath(path.c_str()));
}

// The new-style folder picker needs OLE on the thread. Started on first use
// rather than at start-up, where it would cost every run tens of
// milliseconds; ended when the program ends.
void EnsureOleForPicker() {
  struct Ole {
    Ole() {
      if (const auto initialize = SystemFunction<HRESULT(WINAPI*)(LPVOID)>(L"ole32.dll", "OleInitialize")) {
        initialize(nullptr);
      }
    }
    ~Ole() {
      if (const auto uninitialize = SystemFunction<void(WINAPI*)()>(L"ole32.dll", "OleUninitialize")) uninitialize();
    }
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
  static const auto browse = Shell32<decltype(&SHBrowseForFolderA)>("SHBrowseForFolderA");
  static const auto pathFromList = Shell32<decltype(&SHGetPathFromIDListA)>("SHGetPathFromIDListA");
  if (!browse || !pathFromList) return {};
  UniqueIdList chosen(browse(&info));
  if (!chosen || !pathFromList(chosen.get(), buffer)) return {};
  return buffer;
}

void ShellOpen(const std::string& file, const std::string& parameters, const std::string& action) {
  static const auto execute = Shell32<decltype(&ShellExecuteA)>("ShellExecuteA");
  if (execute) execute(nullptr, action.c_str(), file.c_str(), parameters.c_str(), "", SW_SHOW);
}
