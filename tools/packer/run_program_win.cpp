#include <windows.h>

#include <algorithm>
#include <cwctype>

#include "platform/files.h"
#include "platform/text.h"
#include "platform/unique_handle_win.h"
#include "run_program.h"

namespace {

// One argument as the C runtime's parser reads it back: as it stands when
// it holds no space, tab or quote (as cmd.exe wants its commands), else
// quoted, with the backslashes before a quote doubled.
std::wstring Quoted(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) return argument;
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(2 * backslashes, L'\\');
  return quoted + L"\"";
}

// The program's file, found as CreateProcess would, but only a program of
// its own: a .bat or .cmd would run through cmd.exe, which parses the
// arguments again by rules of its own that no quoting makes safe.
std::wstring ProgramFile(const std::string& name, std::string& failure) {
  const std::wstring wide = Utf8ToWide(name);
  wchar_t found[MAX_PATH * 4];
  const DWORD length = SearchPathW(nullptr, wide.c_str(), L".exe", static_cast<DWORD>(std::size(found)), found, nullptr);
  if (length == 0 || length >= std::size(found)) {
    failure = "no such program";
    return L"";
  }
  std::wstring path(found, length);
  std::wstring extension = path.substr(std::min(path.size(), path.rfind(L'.')));
  std::transform(extension.begin(), extension.end(), extension.begin(), [](wchar_t c) { return std::towlower(c); });
  if (extension != L".exe" && extension != L".com") {
    failure = "only programs (.exe) are run: a .bat or .cmd file would go through cmd.exe, whose own parsing of "
              "arguments is unsafe";
    return L"";
  }
  return path;
}

}  // namespace

ProgramRun RunProgram(const std::vector<std::string>& arguments, std::chrono::seconds timeout) {
  ProgramRun run;
  const std::wstring program = ProgramFile(arguments.front(), run.failure);
  if (program.empty()) return run;
  std::wstring commandLine;
  for (const std::string& argument : arguments)
    commandLine += (commandLine.empty() ? L"" : L" ") + Quoted(Utf8ToWide(argument));

  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  const UniqueFile input(
      CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0, nullptr));
  HANDLE pipe[2];
  if (!CreatePipe(&pipe[0], &pipe[1], &inherited, 0)) {
    run.failure = "no pipe";
    return run;
  }
  const UniqueHandle reading(pipe[0]);
  UniqueHandle writing(pipe[1]);
  SetHandleInformation(reading.get(), HANDLE_FLAG_INHERIT, 0);
  // Every process it starts belongs to the job, and ends with it.
  const UniqueHandle job(CreateJobObjectW(nullptr, nullptr));
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input.get();
  startup.hStdOutput = writing.get();
  startup.hStdError = writing.get();
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr,
                      nullptr, &startup, &started)) {
    run.failure = "error " + std::to_string(GetLastError());
    return run;
  }
  const UniqueHandle process(started.hProcess), thread(started.hThread);
  AssignProcessToJobObject(job.get(), process.get());
  ResumeThread(thread.get());
  writing.reset();  // the program's copy is the only one left: its end is the pipe's
  run.started = true;

  const auto deadline = std::chrono::steady_clock::now() + timeout;
  char buffer[4096];
  for (bool exited = false;;) {
    if (std::chrono::steady_clock::now() >= deadline) {
      run.timedOut = true;
      TerminateJobObject(job.get(), 1);
      WaitForSingleObject(process.get(), 5000);
      break;
    }
    DWORD available = 0;
    const bool open = PeekNamedPipe(reading.get(), nullptr, 0, nullptr, &available, nullptr);
    DWORD got = 0;
    if (available > 0 && ReadFile(reading.get(), buffer, std::min<DWORD>(available, sizeof buffer), &got, nullptr)) {
      Keep(run.output, buffer, got);
      continue;
    }
    if (exited && (!open || available == 0)) break;
    exited = WaitForSingleObject(process.get(), 20) == WAIT_OBJECT_0;
  }
  DWORD code = 0;
  if (!run.timedOut && GetExitCodeProcess(process.get(), &code)) run.exitCode = static_cast<int>(code);
  return run;  // the job's handle closes here: what the program left running ends
}

std::string OwnFolder() { return ProgramDir(); }
