#include "platform/start_menu_win.h"

#include <windows.h>

#include <shlobj.h>

#include "platform/failure.h"
#include "platform/shell.h"
#include "platform/system_calls_win.h"
#include "platform/system_library_win.h"
#include "platform/text.h"

namespace {

// The shell's identifiers, here rather than from libuuid, which would
// bring every identifier it knows into the program (40 KiB).
constexpr CLSID kShellLink = {0x00021401, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID kShellLinkW = {0x000214F9, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID kPersistFile = {0x0000010B, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr KNOWNFOLDERID kCommonPrograms = {0x0139D44E, 0x6AFE, 0x49F2, {0x86, 0x90, 0x3D, 0xAF, 0xCA, 0xE6, 0xFF, 0xB8}};

// A COM interface pointer released when it goes.
template <typename Interface>
class ComPointer {
 public:
  ComPointer() = default;
  ~ComPointer() {
    if (pointer_) pointer_->Release();
  }
  ComPointer(const ComPointer&) = delete;
  ComPointer& operator=(const ComPointer&) = delete;
  Interface* operator->() const { return pointer_; }
  Interface* get() const { return pointer_; }
  void** out() { return reinterpret_cast<void**>(&pointer_); }

 private:
  Interface* pointer_ = nullptr;
};

// IShellLinkW and its IPersistFile, on the shell's apartment.
struct LinkObject {
  HRESULT made = E_FAIL;
  ComPointer<IShellLinkW> link;
  ComPointer<IPersistFile> file;

  LinkObject() {
    EnsureShellApartment();
    made = win32::CoCreateInstance(kShellLink, CLSCTX_INPROC_SERVER, kShellLinkW, link.out());
    if (SUCCEEDED(made)) made = link->QueryInterface(kPersistFile, file.out());
  }
};

}  // namespace

std::string StartMenuShortcutPath(const std::string& name) {
  static const auto knownFolder = Shell32<decltype(&::SHGetKnownFolderPath)>("SHGetKnownFolderPath");
  static const auto free = SystemFunction<decltype(&::CoTaskMemFree)>(L"ole32.dll", "CoTaskMemFree");
  wchar_t* folder = nullptr;
  if (!knownFolder || !free || FAILED(knownFolder(kCommonPrograms, 0, nullptr, &folder))) return {};
  const std::string path = WideToUtf8(folder) + "\\" + name + ".lnk";
  free(folder);
  return path;
}

void AddStartMenuShortcut(const StartMenuShortcut& shortcut) {
  const std::string path = StartMenuShortcutPath(shortcut.name);
  if (path.empty()) throw CannotCreateFile(shortcut.name + ".lnk", "SHGetKnownFolderPath", ERROR_PATH_NOT_FOUND);
  LinkObject link;
  HRESULT result = link.made;
  const char* step = "CoCreateInstance";
  if (SUCCEEDED(result)) {
    step = "IShellLinkW";
    const std::wstring file = Utf8ToWide(shortcut.file);
    result = link.link->SetPath(file.c_str());
    if (SUCCEEDED(result)) result = link.link->SetWorkingDirectory(Utf8ToWide(shortcut.folder).c_str());
    if (SUCCEEDED(result)) result = link.link->SetIconLocation(file.c_str(), 0);
  }
  if (SUCCEEDED(result)) {
    step = "IPersistFile::Save";
    result = link.file->Save(Utf8ToWide(path).c_str(), TRUE);
  }
  if (FAILED(result)) throw CannotCreateFile(path, step, static_cast<unsigned long>(result));
}

std::optional<std::string> ShortcutTarget(const std::string& path) {
  LinkObject link;
  wchar_t target[32768] = {};
  if (FAILED(link.made) || FAILED(link.file->Load(Utf8ToWide(path).c_str(), STGM_READ)) ||
      FAILED(link.link->GetPath(target, static_cast<int>(std::size(target)), nullptr, SLGP_RAWPATH))) {
    return std::nullopt;
  }
  return WideToUtf8(target);
}
