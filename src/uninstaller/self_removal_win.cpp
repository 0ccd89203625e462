#include "uninstaller/self_removal_win.h"

#include <windows.h>

#include <sddl.h>

#include "pack/install_record.h"
#include "platform/files.h"
#include "platform/long_path_win.h"
#include "platform/system_library_win.h"
#include "platform/text.h"
#include "platform/unique_handle_win.h"

namespace {

constexpr wchar_t kFinishSwitch[] = L"/finish-removal ";
// How long the copy waits for the uninstaller to end, and then for its
// file to be free.
constexpr DWORD kEndWaitMs = 30000;
constexpr int kDeleteAttempts = 50;
constexpr DWORD kDeletePauseMs = 100;

// Full control for the system (SY) and the administrators (BA), inherited
// by what is made inside, and nothing inherited from the folder above (P).
constexpr wchar_t kAdministratorsOnly[] = L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";

}  // namespace

std::string MakeAdministratorsFolder() {
  static const auto describe = SystemFunction<decltype(&::ConvertStringSecurityDescriptorToSecurityDescriptorW)>(
      L"advapi32.dll", "ConvertStringSecurityDescriptorToSecurityDescriptorW");
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!describe || !describe(kAdministratorsOnly, SDDL_REVISION_1, &descriptor, nullptr)) return {};
  SECURITY_ATTRIBUTES security{sizeof security, descriptor, FALSE};
  wchar_t windows[MAX_PATH] = {};
  GetWindowsDirectoryW(windows, MAX_PATH);
  std::wstring folder;
  // A name nobody can have made before us: where one stands, another is
  // tried, never the one that stands.
  for (int attempt = 0; attempt < 16 && folder.empty(); ++attempt) {
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    const std::wstring candidate = std::wstring(windows) + L"\\Temp\\Setup-" +
                                   Utf8ToWide(std::to_string(GetCurrentProcessId()) + "-" +
                                        std::to_string(counter.QuadPart & 0xFFFFFFF)) +
                                   L"\\";
    if (CreateDirectoryW(candidate.c_str(), &security)) folder = candidate;
  }
  LocalFree(descriptor);
  return WideToUtf8(folder);
}

bool RemoveAfterExit(const std::string& target) {
  const std::wstring folder = Utf8ToWide(MakeAdministratorsFolder());
  if (folder.empty()) return false;
  const std::wstring copy = folder + Utf8ToWide(kUninstallerName);
  if (!CopyFileW(LongPath(target + std::string(kUninstallerName)).c_str(), copy.c_str(), TRUE)) return false;
  // Held open, to be deleted on its last close, by the copy it starts: the
  // handle is inherited, and the last close is the copy's end.
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  const UniqueFile selfDeleting(CreateFileW(copy.c_str(), DELETE | GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                            &inherited, OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  HANDLE self = nullptr;
  if (!selfDeleting ||
      !DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &self, SYNCHRONIZE, TRUE, 0)) {
    DeleteFileW(copy.c_str());
    return false;
  }
  std::wstring commandLine = L"\"" + copy + L"\" " + kFinishSwitch +
                             Utf8ToWide(std::to_string(reinterpret_cast<uintptr_t>(self))) + L" " + Utf8ToWide(target);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  // The copy starts in its own folder, so that it holds none of the
  // target's folders open.
  const BOOL ran = CreateProcessW(copy.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(),
                                  &startup, &started);
  CloseHandle(self);
  if (!ran) return false;
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  // The folder itself can only go once the copy's file has: at the next
  // start of Windows. Nothing runs from it after this run.
  MoveFileExW(folder.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
  return true;
}

bool FinishRemoval(const wchar_t* commandLine) {
  const wchar_t* at = wcsstr(commandLine, kFinishSwitch);
  if (!at) return false;
  // The handle's number, then the target folder.
  const wchar_t* rest = at + std::size(kFinishSwitch) - 1;
  uintptr_t handle = 0;
  for (; *rest >= L'0' && *rest <= L'9'; ++rest) handle = handle * 10 + static_cast<uintptr_t>(*rest - L'0');
  if (*rest != L' ') return true;
  const std::string target = WideToUtf8(rest + 1);
  const auto process = reinterpret_cast<HANDLE>(handle);
  WaitForSingleObject(process, kEndWaitMs);
  CloseHandle(process);
  for (int attempt = 0; attempt < kDeleteAttempts && !RemoveFile(target + std::string(kUninstallerName)); ++attempt) {
    Sleep(kDeletePauseMs);
  }
  RemoveFile(target + std::string(kInstallRecordName));
  RemoveEmptyFolder(target);
  return true;
}
