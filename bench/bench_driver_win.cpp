// Times Setup.exe from outside, through the end-to-end tests' window driver.
//   bench_driver install SETUP.EXE TARGET_FOLDER SIGNAL_FOLDER
//     start to window shown, then (after SIGNAL_FOLDER\go appears) the
//     press of Install to the process's exit, with both options cleared
//   bench_driver floor PROGRAM.EXE
//     start to window shown, for an empty program of the class
//     BenchEmptyWindow
//   bench_driver run PROGRAM.EXE [ARGUMENTS]
//     start to exit of a program that runs by itself (the peer installer,
//     the floor installer); prints "run_s=N" and "exit_code=N"
// Prints "startup_ms=N" and "install_s=N". Before waiting for "go" it
// writes SIGNAL_FOLDER\ready, so the caller can read the idle memory.
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/text.h"
#include "window_driver.h"

namespace {

double Seconds() {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

bool Exists(const std::string& path) { return GetFileAttributesW(Utf8ToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

void Touch(const std::string& path) {
  CloseHandle(CreateFileW(Utf8ToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
}

int Floor(const std::string& program) {
  const double start = Seconds();
  SetupProcess process(program);
  HWND window = process.WaitForWindow(L"BenchEmptyWindow");
  if (!window) return 1;
  std::printf("startup_ms=%.1f\n", (Seconds() - start) * 1000);
  PostMessageW(window, WM_CLOSE, 0, 0);
  return process.WaitForExit() ? 0 : 1;
}

int Run(const std::string& program, const std::string& arguments) {
  const double start = Seconds();
  SetupProcess process(program, arguments);
  const auto code = process.WaitForExit(600000);
  std::printf("run_s=%.3f\nexit_code=%ld\n", Seconds() - start, code ? static_cast<long>(*code) : -1L);
  return code == 0u ? 0 : 1;
}

int Install(const std::string& setup, const std::string& target, const std::string& signals) {
  const double start = Seconds();
  SetupProcess process(setup);
  HWND window = process.WaitForMainWindow();
  if (!window) return 1;
  std::printf("startup_ms=%.1f\n", (Seconds() - start) * 1000);
  std::fflush(stdout);

  const std::vector<HWND> controls = ChildWindows(window);
  HWND folder = controls[8], goToFolder = controls[9], install = controls[6], run = controls[11];
  SendMessageW(folder, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Utf8ToWide(target).c_str()));
  for (HWND box : {goToFolder, run}) {
    if (IsChecked(box) && IsWindowEnabled(box)) SendMessageW(box, BM_CLICK, 0, 0);
  }
  Touch(signals + "\\ready");
  while (!Exists(signals + "\\go")) Sleep(1);

  const double pressed = Seconds();
  Click(install);
  const auto code = process.WaitForExit(600000);
  std::printf("install_s=%.3f\nexit_code=%ld\n", Seconds() - pressed, code ? static_cast<long>(*code) : -1L);
  return code == 0u ? 0 : 1;
}

std::string Windows(const char* path) { return path[0] == '/' ? WindowsPathOf(path) : path; }

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "floor" && argc == 3) return Floor(Windows(argv[2]));
  if (command == "run" && argc >= 3) {
    std::string arguments;
    for (int i = 3; i < argc; ++i) arguments += (i > 3 ? " " : "") + std::string(argv[i]);
    return Run(Windows(argv[2]), arguments);
  }
  if (command == "install" && argc == 5) return Install(Windows(argv[2]), Windows(argv[3]), Windows(argv[4]));
  std::fprintf(stderr,
               "usage: bench_driver install SETUP.EXE TARGET SIGNALS | floor PROGRAM.EXE | run PROGRAM.EXE ...\n");
  return 2;
}
