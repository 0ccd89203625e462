#include "platform/apps_and_features_win.h"

#include <windows.h>

#include "platform/failure.h"
#include "platform/system_calls_win.h"
#include "platform/system_library_win.h"
#include "platform/text.h"

namespace {

const wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

template <typename Function>
Function Advapi32(const char* name) {
  return SystemFunction<Function>(L"advapi32.dll", name);
}

class OpenKey {
 public:
  explicit OpenKey(HKEY key) : key_(key) {}
  ~OpenKey() {
    static const auto close = Advapi32<decltype(&::RegCloseKey)>("RegCloseKey");
    if (key_ && close) close(key_);
  }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  HKEY get() const { return key_; }

 private:
  HKEY key_;
};

[[noreturn]] void Refused(const InstalledProgram& program, const char* call, LONG error) {
  throw Failure(SystemFailureText(FormatText(TextId::CannotRegister, {program.displayName}), call,
                                  static_cast<unsigned long>(error)));
}

}  // namespace

void RegisterInstalledProgram(const InstalledProgram& program) {
  static const auto set = Advapi32<decltype(&::RegSetValueExW)>("RegSetValueExW");
  if (!set) Refused(program, "RegSetValueExW", ERROR_PROC_NOT_FOUND);
  HKEY made = nullptr;
  const std::wstring path = kUninstallKey + Utf8ToWide(program.key);
  if (const LONG error =
          win32::RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), KEY_SET_VALUE | KEY_WOW64_64KEY, &made)) {
    Refused(program, "RegCreateKeyExW", error);
  }
  const OpenKey key(made);
  const auto text = [&](const wchar_t* name, const std::string& value) {
    const std::wstring wide = Utf8ToWide(value);
    const LONG error = set(key.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                           static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
    if (error) Refused(program, "RegSetValueExW", error);
  };
  const auto number = [&](const wchar_t* name, DWORD value) {
    const LONG error = set(key.get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    if (error) Refused(program, "RegSetValueExW", error);
  };
  text(L"DisplayName", program.displayName);
  text(L"DisplayVersion", program.displayVersion);
  text(L"Publisher", program.publisher);
  text(L"InstallLocation", program.installLocation);
  text(L"UninstallString", program.uninstallString);
  text(L"DisplayIcon", program.displayIcon);
  text(L"InstallDate", program.installDate);
  number(L"EstimatedSize", program.estimatedSizeKiB);
  number(L"NoModify", 1);
  number(L"NoRepair", 1);
}

bool UnregisterInstalledProgram(const std::string& key) {
  static const auto open = Advapi32<decltype(&::RegOpenKeyExW)>("RegOpenKeyExW");
  static const auto remove = Advapi32<decltype(&::RegDeleteTreeW)>("RegDeleteTreeW");
  if (!open || !remove || key.empty()) return false;
  HKEY opened = nullptr;
  if (open(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, &opened) != ERROR_SUCCESS) {
    return false;
  }
  const OpenKey uninstall(opened);
  const LONG error = remove(uninstall.get(), Utf8ToWide(key).c_str());
  return error == ERROR_SUCCESS || error == ERROR_FILE_NOT_FOUND;
}
