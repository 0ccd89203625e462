// The wide entry point: arguments arrive in UTF-16, so folders in any
// script reach the packer intact, and the console is told to show UTF-8.
#include <windows.h>

#include "packer_main.h"
#include "platform/text.h"

int wmain(int argc, wchar_t** argv) {
  SetConsoleOutputCP(CP_UTF8);
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(WideToUtf8(argv[i]));
  return RunPacker(args);
}
