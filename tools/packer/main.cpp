// packer: makes and inspects the installer's data files.
#include "packer_main.h"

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

// Arguments are UTF-8 on every system.
std::filesystem::path PathArgument(const std::string& text) { return std::u8string(text.begin(), text.end()); }

int Create(const std::vector<std::string>& args) {
  CreateOptions options;
  int positional = 0;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--lowercase") {
      options.lowercase = true;
    } else if (arg == "--scramble" && i + 1 < args.size()) {
      options.scramblePatterns.push_back(args[++i]);
    } else if (arg.starts_with("--") || positional == 2) {
      return Usage();
    } else {
      (positional++ == 0 ? options.output : options.folder) = PathArgument(args[i]);
    }
  }
  return positional == 2 ? CreateArchive(options) : Usage();
}

}  // namespace

int RunPacker(const std::vector<std::string>& args) {
  // The reader reports problems as dialogs; here they belong on the console.
  SetDialogSink([](DialogKind, const std::wstring& text) { std::cerr << WideToUtf8(text) << "\n"; });
  if (args.size() < 2) return Usage();
  const std::string_view command = args[0];
  if (command == "create") return Create(args);
  if (command == "list" && args.size() == 2) return ListArchive(PathArgument(args[1]));
  if (command == "verify" && args.size() == 2) return VerifyArchive(PathArgument(args[1]));
  if (command == "extract" && args.size() == 3) return ExtractArchive(PathArgument(args[1]), PathArgument(args[2]));
  return Usage();
}
