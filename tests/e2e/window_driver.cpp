#include "window_driver.h"

#include <commctrl.h>

#include <chrono>
#include <thread>

#include "platform/path_strings.h"
#include "platform/text.h"

namespace {

template <typename Probe>
auto Poll(DWORD milliseconds, Probe probe) -> decltype(probe()) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    if (auto found = probe()) return found;
    if (std::chrono::steady_clock::now() >= until) return {};
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace

bool RunsUnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

const wchar_t* FolderWindowClass() { return RunsUnderWine() ? L"ExplorerWClass" : L"CabinetWClass"; }

bool RunsElevated() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  const bool elevated =
      GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size) && elevation.TokenIsElevated;
  CloseHandle(token);
  return elevated;
}

SetupProcess::SetupProcess(const std::string& program, const std::string& arguments, const std::string& currentFolder) {
  // The program and whatever it starts (the shell's folder window, the
  // installed program) write to NUL: none of them may hold the test
  // runner's output pipe open after the test has ended.
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  HANDLE nul = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                           OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = startup.hStdOutput = startup.hStdError = nul;
  std::wstring commandLine = Utf8ToWide("\"" + program + "\" " + arguments);
  const std::wstring folder = Utf8ToWide(currentFolder.empty() ? DirectoryPart(program) : currentFolder);
  if (!CreateProcessW(Utf8ToWide(program).c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                      folder.c_str(), &startup, &info_)) {
    info_ = {};
  }
  CloseHandle(nul);
}

SetupProcess::~SetupProcess() {
  if (!info_.hProcess) return;
  if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
    TerminateProcess(info_.hProcess, 99);
    WaitForSingleObject(info_.hProcess, 5000);
  }
  CloseHandle(info_.hThread);
  CloseHandle(info_.hProcess);
}

HWND SetupProcess::FindTopWindow(const wchar_t* windowClass, HWND except) const {
  struct Search {
    DWORD process;
    const wchar_t* windowClass;
    HWND except;
    HWND found;
  } search{info_.dwProcessId, windowClass, except, nullptr};
  EnumWindows(
      [](HWND window, LPARAM context) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(context);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == s.process && window != s.except && IsWindowVisible(window) && ClassOf(window) == s.windowClass) {
          s.found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND SetupProcess::WaitForMainWindow(DWORD milliseconds) const { return WaitForWindow(L"TfrmMain", milliseconds); }

HWND SetupProcess::WaitForWindow(const wchar_t* windowClass, DWORD milliseconds) const {
  return Poll(milliseconds, [&] { return FindTopWindow(windowClass, nullptr); });
}

HWND SetupProcess::WaitForDialog(DWORD milliseconds, HWND except) const {
  return Poll(milliseconds, [&] { return FindTopWindow(L"#32770", except); });
}

std::optional<DWORD> SetupProcess::WaitForExit(DWORD milliseconds) const {
  if (!info_.hProcess || WaitForSingleObject(info_.hProcess, milliseconds) != WAIT_OBJECT_0) return std::nullopt;
  DWORD code = 0;
  GetExitCodeProcess(info_.hProcess, &code);
  return code;
}

HWND SetupProcess::FocusedControl() const {
  GUITHREADINFO thread{};
  thread.cbSize = sizeof thread;
  return GetGUIThreadInfo(info_.dwThreadId, &thread) ? thread.hwndFocus : nullptr;
}

std::wstring WindowText(HWND window) {
  wchar_t buffer[1024] = {};
  SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 5000, nullptr);
  return buffer;
}

std::wstring ClassOf(HWND window) {
  wchar_t buffer[256] = {};
  GetClassNameW(window, buffer, 256);
  return buffer;
}

std::vector<HWND> ChildWindows(HWND parent) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  return children;
}

ControlInfo ReadControl(HWND mainWindow, HWND control) {
  RECT bounds;
  GetWindowRect(control, &bounds);
  MapWindowPoints(nullptr, mainWindow, reinterpret_cast<POINT*>(&bounds), 2);
  return {control,
          ClassOf(control),
          WindowText(control),
          bounds,
          IsWindowEnabled(control) != FALSE,
          IsWindowVisible(control) != FALSE,
          GetWindowLongW(control, GWL_STYLE)};
}

void Click(HWND button) { PostMessageW(button, BM_CLICK, 0, 0); }

bool IsChecked(HWND checkBox) { return SendMessageW(checkBox, BM_GETCHECK, 0, 0) == BST_CHECKED; }

DialogInfo ReadDialog(HWND dialog) {
  DialogInfo info{WindowText(dialog), {}, {}};
  for (HWND child : ChildWindows(dialog)) {
    const std::wstring kind = ClassOf(child);
    const std::wstring text = WindowText(child);
    if (kind == L"Static" && info.text.empty() && !text.empty()) info.text = text;
    if (kind == L"Button" && info.button.empty()) info.button = text;
  }
  return info;
}

void PressFirstButton(HWND dialog) {
  for (HWND child : ChildWindows(dialog)) {
    if (ClassOf(child) == L"Button") {
      Click(child);
      return;
    }
  }
}

std::string WindowsPathOf(const std::string& linuxPath) {
  std::string path = "Z:" + linuxPath;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}
