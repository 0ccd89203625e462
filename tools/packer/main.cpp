// packer: makes and inspects the installer's data files.
#include <cstring>
#include <iostream>
#include <string_view>

#include "commands.h"
#include "platform/dialogs.h"
#include "platform/text.h"

namespace {

constexpr char kUsage[] =
    "usage: packer create OUT.dat DIR [--scramble PATTERN]... [--lowercase]\n"
    "       packer list X.dat\n"
    "       packer extract X.dat DIR\n"
    "       packer verify X.dat\n"
    "\n"
    "create   stores every file below DIR under its relative path; PATTERN\n"
    "         ('*' and '?' wildcards, any case) selects names to scramble\n"
    "list     prints name, size, offset and flag of every entry\n"
    "extract  writes every entry below DIR\n"
    "verify   checks that the installer can read every entry\n";

int Usage() {
  std::cerr << kUsage;
  return 2;
}

int Create(int argc, char** argv) {
  CreateOptions options;
  int positional = 0;
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--lowercase") {
      options.lowercase = true;
    } else if (arg == "--scramble" && i + 1 < argc) {
      options.scramblePatterns.emplace_back(argv[++i]);
    } else if (arg.starts_with("--") || positional == 2) {
      return Usage();
    } else {
      (positional++ == 0 ? options.output : options.folder) = arg;
    }
  }
  return positional == 2 ? CreateArchive(options) : Usage();
}

}  // namespace

int main(int argc, char** argv) {
  // The reader reports problems as dialogs; here they belong on the console.
  SetDialogSink([](DialogKind, const std::wstring& text) { std::cerr << WideToUtf8(text) << "\n"; });
  if (argc < 3) return Usage();
  const std::string_view command = argv[1];
  if (command == "create") return Create(argc, argv);
  if (command == "list" && argc == 3) return ListArchive(argv[2]);
  if (command == "verify" && argc == 3) return VerifyArchive(argv[2]);
  if (command == "extract" && argc == 4) return ExtractArchive(argv[2], argv[3]);
  return Usage();
}
