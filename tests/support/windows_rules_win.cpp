// The program's system calls with Windows' refusals on top (see
// windows_rules_win.h). What Windows does, and where Wine differs:
// - Renames over an open file: Wine's own conformance tests, which run on
//   Windows too (ntdll's file tests: "Replace = TRUE, target file opened"
//   gives STATUS_ACCESS_DENIED even with delete sharing); Wine counts
//   only its own processes' handles, and nothing scans there.
// - Read-only files: kernel32's MoveFileEx and ReplaceFile tests
//   (ERROR_ACCESS_DENIED); Wine renames over them.
// - MAX_PATH: the documentation of "Maximum Path Length Limitation"
//   (file calls past 260 only in the \\?\ form; SetCurrentDirectory never,
//   CreateDirectory from 248) and of CreateProcess.
// - COM: the documentation of ShellExecute, which wants COM initialised on
//   the calling thread.
#include "support/windows_rules_win.h"

#include <shellapi.h>

#include <algorithm>
#include <cwctype>
#include <map>
#include <optional>

#include "platform/system_calls_on_first_use_win.h"
#include "platform/system_calls_win.h"
#include "support/fake_desktop_shell_win.h"

namespace windows_rules {
namespace {

struct ActiveHold {
  Hold hold;
  std::optional<DWORD> since;  // the first refusal
};

struct Rules {
  SRWLOCK lock = SRWLOCK_INIT;
  std::vector<ActiveHold> holds;
  std::vector<std::wstring> failingCloses;
  std::vector<std::wstring> unreadable;
  std::vector<std::wstring> taken;
  std::vector<std::pair<std::wstring, LONGLONG>> lockedFrom;        // a name, and where its locked bytes start
  std::map<HANDLE, std::pair<std::wstring, LONGLONG>> lockedReads;  // open handles of such files
  std::map<HANDLE, std::wstring> closesToFail;
  std::vector<std::wstring> journal;
  std::wstring log;
  std::optional<bool> elevated;
  std::optional<DesktopShellStep> desktopShell;  // failing at this step
};

std::wstring Environment(const wchar_t* name) {
  std::wstring value(32767, L'\0');
  value.resize(GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size())));
  return value;
}

std::vector<std::wstring> Split(const std::wstring& text, wchar_t separator) {
  std::vector<std::wstring> parts;
  for (size_t start = 0;;) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::wstring::npos) return parts;
    start = end + 1;
  }
}

// "NAME:3" or "NAME:1000ms".
Hold ParseHold(const std::wstring& value) {
  const size_t colon = value.rfind(L':');
  Hold hold{value.substr(0, colon), 0, 0};
  const std::wstring amount = colon == std::wstring::npos ? L"1" : value.substr(colon + 1);
  if (amount.ends_with(L"ms")) {
    hold.milliseconds = std::wcstoul(amount.c_str(), nullptr, 10);
  } else {
    hold.attempts = static_cast<int>(std::wcstol(amount.c_str(), nullptr, 10));
  }
  return hold;
}

Rules LoadedRules() {
  Rules rules;
  for (const std::wstring& rule : Split(Environment(L"SETUP_WINDOWS_RULES"), L';')) {
    const size_t colon = rule.find(L':');
    if (colon == std::wstring::npos) continue;
    const std::wstring key = rule.substr(0, colon), value = rule.substr(colon + 1);
    if (key == L"hold") {
      rules.holds.push_back({ParseHold(value), std::nullopt});
    } else if (key == L"failing-close") {
      rules.failingCloses.push_back(value);
    } else if (key == L"unreadable") {
      rules.unreadable.push_back(value);
    } else if (key == L"taken") {
      rules.taken.push_back(value);
    } else if (key == L"locked") {
      const size_t colon = value.rfind(L':');
      rules.lockedFrom.emplace_back(value.substr(0, colon), std::wcstoll(value.c_str() + colon + 1, nullptr, 10));
    } else if (key == L"log") {
      rules.log = value;
    } else if (key == L"elevated") {
      rules.elevated = value == L"1";
    } else if (key == L"desktop-shell") {
      rules.desktopShell = static_cast<DesktopShellStep>(std::wcstol(value.c_str(), nullptr, 10));
    }
  }
  return rules;
}

// Made before the program's first line, so before any worker thread.
Rules g_rules = LoadedRules();

class Locked {
 public:
  Locked() : rules_(g_rules) { AcquireSRWLockExclusive(&rules_.lock); }
  ~Locked() { ReleaseSRWLockExclusive(&rules_.lock); }
  Rules* operator->() const { return &rules_; }

 private:
  Rules& rules_;
};

std::wstring FileNameOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

bool Matches(const wchar_t* pattern, const wchar_t* name) {
  if (*pattern == L'*') return Matches(pattern + 1, name) || (*name && Matches(pattern, name + 1));
  if (!*pattern) return !*name;
  return *name && std::towlower(*pattern) == std::towlower(*name) && Matches(pattern + 1, name + 1);
}

bool NameMatches(const std::wstring& pattern, const std::wstring& path) {
  return Matches(pattern.c_str(), FileNameOf(path).c_str());
}

// Adds a line to the journal, and to the log when there is one.
void Note(const std::wstring& entry) {
  std::wstring log;
  {
    Locked rules;
    rules->journal.push_back(entry);
    log = rules->log;
  }
  if (!log.empty()) {
    const std::wstring line = entry + L"\n";
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), bytes.data(), size, nullptr, nullptr);
    HANDLE file = ::CreateFileW(log.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
  }
}

// Records a refusal and gives the call's failure with this error.
template <typename Result>
Result Refuse(const wchar_t* call, const std::wstring& path, DWORD error, Result failed) {
  Note(std::wstring(call) + L" " + path);
  SetLastError(error);
  return failed;
}

bool LongPathForm(const std::wstring& path) { return path.starts_with(L"\\\\?\\"); }

// A file call's path: past MAX_PATH only in the \\?\ form.
bool TooLong(const wchar_t* path, size_t limit = MAX_PATH) {
  return path && !LongPathForm(path) && wcslen(path) >= limit;
}

bool ReadOnly(const wchar_t* path) {
  const DWORD attributes = ::GetFileAttributesW(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

// Whether another program holds the file now; each refusal counts as one
// of a hold's attempts, and its time starts at the first refusal.
bool Held(const std::wstring& path) {
  Locked rules;
  for (ActiveHold& active : rules->holds) {
    const Hold& hold = active.hold;
    if (!NameMatches(hold.name, path)) continue;
    const DWORD now = GetTickCount();
    if (hold.milliseconds > 0) {
      if (!active.since) active.since = now;
      if (now - *active.since < hold.milliseconds) return true;
    } else if (active.hold.attempts > 0) {
      --active.hold.attempts;
      return true;
    }
  }
  return false;
}

bool AnyMatches(const std::vector<std::wstring>& names, const std::wstring& path) {
  return std::any_of(names.begin(), names.end(), [&](const std::wstring& name) { return NameMatches(name, path); });
}

bool Unreadable(const std::wstring& path) { return AnyMatches(Locked()->unreadable, path); }

bool Taken(const std::wstring& path) { return AnyMatches(Locked()->taken, path); }

// Whether the program made its thread an apartment. Asking COM would not
// tell: Wine's input-method support initialises it on every thread that
// makes a window, and Windows' does not.
thread_local int g_apartments = 0;

}  // namespace

void HoldFile(const Hold& hold) { Locked()->holds.push_back({hold, std::nullopt}); }

void FailCloseOf(const std::wstring& name) { Locked()->failingCloses.push_back(name); }

void HoldWithoutReadSharing(const std::wstring& name) { Locked()->unreadable.push_back(name); }

void TakeName(const std::wstring& name) { Locked()->taken.push_back(name); }

void LockBytesFrom(const std::wstring& name, LONGLONG offset) { Locked()->lockedFrom.emplace_back(name, offset); }

std::vector<std::wstring> Journal() { return Locked()->journal; }

void SetElevated(bool elevated) { Locked()->elevated = elevated; }

void ProvideDesktopShell(DesktopShellStep failing) { Locked()->desktopShell = failing; }

void Reset() {
  Locked rules;
  rules->elevated.reset();
  rules->desktopShell.reset();
  rules->holds.clear();
  rules->failingCloses.clear();
  rules->unreadable.clear();
  rules->taken.clear();
  rules->lockedFrom.clear();
  rules->lockedReads.clear();
  rules->closesToFail.clear();
  rules->journal.clear();
}

}  // namespace windows_rules

namespace win32 {

using namespace windows_rules;

HANDLE CreateFileW(const wchar_t* path, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
  if (TooLong(path)) return Refuse(L"CreateFileW", path, ERROR_PATH_NOT_FOUND, INVALID_HANDLE_VALUE);
  if ((access & GENERIC_READ) && disposition == OPEN_EXISTING && Unreadable(path)) {
    return Refuse(L"CreateFileW", path, ERROR_SHARING_VIOLATION, INVALID_HANDLE_VALUE);
  }
  if (disposition == CREATE_NEW && Taken(path))
    return Refuse(L"CreateFileW", path, ERROR_FILE_EXISTS, INVALID_HANDLE_VALUE);
  HANDLE file = ::CreateFileW(path, access, share, nullptr, disposition, flags, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    Locked rules;
    if ((access & GENERIC_WRITE) && AnyMatches(rules->failingCloses, path)) rules->closesToFail[file] = path;
    for (const auto& [name, offset] : rules->lockedFrom) {
      if (NameMatches(name, path)) rules->lockedReads[file] = {path, offset};
    }
  }
  return file;
}

BOOL ReadFile(HANDLE file, void* buffer, DWORD count, DWORD* read) {
  std::optional<std::pair<std::wstring, LONGLONG>> locked;
  {
    Locked rules;
    if (const auto found = rules->lockedReads.find(file); found != rules->lockedReads.end()) locked = found->second;
  }
  LARGE_INTEGER position{};
  if (locked && count > 0 && SetFilePointerEx(file, LARGE_INTEGER{}, &position, FILE_CURRENT) &&
      position.QuadPart + count > locked->second) {
    *read = 0;
    return Refuse(L"ReadFile", locked->first, ERROR_LOCK_VIOLATION, FALSE);
  }
  return ::ReadFile(file, buffer, count, read, nullptr);
}

BOOL CloseHandle(HANDLE handle) {
  std::optional<std::wstring> failing;
  {
    Locked rules;
    if (const auto found = rules->closesToFail.find(handle); found != rules->closesToFail.end()) {
      failing = found->second;
      rules->closesToFail.erase(found);
    }
    rules->lockedReads.erase(handle);
  }
  const BOOL closed = ::CloseHandle(handle);
  // A write the system held back fails on the way to a network share.
  return failing ? Refuse(L"CloseHandle", *failing, ERROR_NETNAME_DELETED, FALSE) : closed;
}

BOOL MoveFileExW(const wchar_t* from, const wchar_t* to, DWORD flags) {
  if (TooLong(from) || TooLong(to)) return Refuse(L"MoveFileExW", to, ERROR_PATH_NOT_FOUND, FALSE);
  if (Held(from)) return Refuse(L"MoveFileExW", from, ERROR_SHARING_VIOLATION, FALSE);
  if ((flags & MOVEFILE_REPLACE_EXISTING) && Held(to)) {
    return Refuse(L"MoveFileExW", to, ERROR_ACCESS_DENIED, FALSE);
  }
  if ((flags & MOVEFILE_REPLACE_EXISTING) && ReadOnly(to))
    return Refuse(L"MoveFileExW", to, ERROR_ACCESS_DENIED, FALSE);
  return ::MoveFileExW(from, to, flags);
}

BOOL DeleteFileW(const wchar_t* path) {
  if (TooLong(path)) return Refuse(L"DeleteFileW", path, ERROR_PATH_NOT_FOUND, FALSE);
  if (ReadOnly(path)) return Refuse(L"DeleteFileW", path, ERROR_ACCESS_DENIED, FALSE);
  return ::DeleteFileW(path);
}

DWORD GetFileAttributesW(const wchar_t* path) {
  if (TooLong(path)) return Refuse(L"GetFileAttributesW", path, ERROR_PATH_NOT_FOUND, INVALID_FILE_ATTRIBUTES);
  return ::GetFileAttributesW(path);
}

BOOL SetFileAttributesW(const wchar_t* path, DWORD attributes) {
  if (TooLong(path)) return Refuse(L"SetFileAttributesW", path, ERROR_PATH_NOT_FOUND, FALSE);
  return ::SetFileAttributesW(path, attributes);
}

BOOL CreateDirectoryW(const wchar_t* path) {
  if (TooLong(path, MAX_PATH - 12)) return Refuse(L"CreateDirectoryW", path, ERROR_FILENAME_EXCED_RANGE, FALSE);
  return ::CreateDirectoryW(path, nullptr);
}

HANDLE FindFirstFileW(const wchar_t* pattern, WIN32_FIND_DATAW* match) {
  if (TooLong(pattern)) return Refuse(L"FindFirstFileW", pattern, ERROR_PATH_NOT_FOUND, INVALID_HANDLE_VALUE);
  return ::FindFirstFileW(pattern, match);
}

BOOL SetCurrentDirectoryW(const wchar_t* path) {
  if (wcslen(path) > MAX_PATH - 2) return Refuse(L"SetCurrentDirectoryW", path, ERROR_FILENAME_EXCED_RANGE, FALSE);
  return ::SetCurrentDirectoryW(path);
}

BOOL CreateProcessW(const wchar_t* program, wchar_t* commandLine, const wchar_t* currentFolder,
                    const STARTUPINFOW* startup, PROCESS_INFORMATION* started) {
  if (program && wcslen(program) >= MAX_PATH) {
    return Refuse(L"CreateProcessW", program, ERROR_FILENAME_EXCED_RANGE, FALSE);
  }
  if (currentFolder && wcslen(currentFolder) > MAX_PATH - 2) {
    return Refuse(L"CreateProcessW", currentFolder, ERROR_FILENAME_EXCED_RANGE, FALSE);
  }
  const BOOL done = ::CreateProcessW(program, commandLine, nullptr, nullptr, FALSE, 0, nullptr, currentFolder,
                                     const_cast<STARTUPINFOW*>(startup), started);
  const DWORD error = GetLastError();
  Note((done ? L"started " : L"not started (error " + std::to_wstring(error) + L") ") + std::wstring(program));
  SetLastError(error);
  return done;
}

HRESULT OleInitialize() {
  const HRESULT result = on_first_use::OleInitialize();
  if (SUCCEEDED(result)) ++g_apartments;
  return result;
}

void OleUninitialize() {
  on_first_use::OleUninitialize();
  --g_apartments;
}

// The new-style picker needs OLE on its thread (Wine's shows without).
LPITEMIDLIST SHBrowseForFolderW(BROWSEINFOW* info) {
  if (g_apartments == 0) return Refuse(L"SHBrowseForFolderW without OLE", L"", ERROR_NOT_READY, LPITEMIDLIST{});
  return on_first_use::SHBrowseForFolderW(info);
}

HWND GetShellWindow() {
  const std::optional<DesktopShellStep> desktopShell = Locked()->desktopShell;
  if (desktopShell && *desktopShell != DesktopShellStep::ShellWindow) return ::GetDesktopWindow();
  return desktopShell ? nullptr : ::GetShellWindow();
}

HRESULT CoCreateInstance(REFCLSID type, DWORD context, REFIID iid, void** object) {
  constexpr CLSID kShellWindows = {0x9ba05972, 0xf6a8, 0x11cf, {0xa4, 0x42, 0x00, 0xa0, 0xc9, 0x0a, 0x8f, 0x39}};
  std::optional<DesktopShellStep> desktopShell = Locked()->desktopShell;
  if (g_apartments == 0) return Refuse(L"CoCreateInstance without COM", L"", ERROR_NOT_READY, CO_E_NOTINITIALIZED);
  if (type == kShellWindows && desktopShell) {
    // The shell's way of starting a program, recorded as the call and
    // what it was given, one field after the other.
    return FakeShellWindows(*desktopShell,
                            [](const ShellExecuteCall& call) {
                              Note(L"IShellDispatch2::ShellExecute " + call.file + L"|" + call.arguments + L"|" +
                                   call.folder + L"|" + call.operation + L"|" + std::to_wstring(call.show));
                            })
        ->QueryInterface(iid, object);
  }
  return on_first_use::CoCreateInstance(type, context, iid, object);
}

BOOL GetTokenInformation(TOKEN_INFORMATION_CLASS kind, void* information, DWORD size, DWORD* returned) {
  const std::optional<bool> elevated = Locked()->elevated;
  if (kind == TokenElevation && elevated && size >= sizeof(TOKEN_ELEVATION)) {
    static_cast<TOKEN_ELEVATION*>(information)->TokenIsElevated = *elevated;
    *returned = sizeof(TOKEN_ELEVATION);
    return TRUE;
  }
  return on_first_use::GetTokenInformation(kind, information, size, returned);
}

LONG RegCreateKeyExW(HKEY root, const wchar_t* path, REGSAM access, HKEY* key) {
  const std::optional<bool> elevated = Locked()->elevated;
  if (root == HKEY_LOCAL_MACHINE && elevated == false) {
    return Refuse(L"RegCreateKeyExW", std::wstring(L"HKLM\\") + path, ERROR_ACCESS_DENIED, LONG{ERROR_ACCESS_DENIED});
  }
  return on_first_use::RegCreateKeyExW(root, path, access, key);
}

bool ShellExecuteW(const wchar_t* operation, const wchar_t* file, const wchar_t* parameters, int show) {
  if (g_apartments == 0) return Refuse(L"ShellExecuteW without COM", file, ERROR_NOT_READY, false);
  if (wcslen(file) >= MAX_PATH) return Refuse(L"ShellExecuteW", file, ERROR_FILENAME_EXCED_RANGE, false);
  return on_first_use::ShellExecuteW(operation, file, parameters, show);
}

}  // namespace win32
