// packer: makes and inspects the installer's data files.
#include <iostream>
#include <map>
#include <string_view>

#include "commands.h"
#include "packer_main.h"
#include "platform/dialogs.h"
#include "platform/text.h"

namespace {

constexpr char kSummary[] =
    "usage: packer create OUT.dat DIR [--scramble PATTERN]... [--exclude PATTERN]... [--lowercase]\n"
    "                                 [--no-checksums]\n"
    "       packer list X.dat [--sha256]\n"
    "       packer extract X.dat DIR\n"
    "       packer verify X.dat\n"
    "       packer bind SETUP.exe X.dat OUT.exe\n"
    "       packer join SETUP.exe X.dat OUT.exe\n"
    "       packer help [COMMAND]\n"
    "       packer --version\n";

constexpr char kOverview[] =
    "\n"
    "commands:\n"
    "  create   store every file below DIR in OUT.dat\n"
    "  list     print name, size, offset and flag of every entry\n"
    "  extract  write every entry below DIR, checking it\n"
    "  verify   check that the installer would install every entry as packed\n"
    "  bind     a copy of Setup.exe that installs X.dat and no other data file\n"
    "  join     a copy of Setup.exe that carries X.dat inside: one file to ship\n"
    "\n"
    "Names and the options item are stored in code page 1251, which is what\n"
    "Setup.exe reads on every system. Data files carry the SHA-256 of every\n"
    "entry, which Setup.exe checks before it installs anything; the file's\n"
    "identity is the SHA-256 of its checksums and directory. Operations that\n"
    "take longer than a second show their progress when standard error is a\n"
    "terminal.\n"
    "\n"
    "exit codes:\n"
    "  0  done\n"
    "  1  the command failed; standard error names the file and the reason\n"
    "  2  the command line is wrong\n";

const std::map<std::string_view, std::string_view> kCommandHelp = {
    {"create",
     "usage: packer create OUT.dat DIR [--scramble PATTERN]... [--exclude PATTERN]... [--lowercase]\n"
     "                                 [--no-checksums]\n"
     "\n"
     "Stores every file below DIR under its path relative to DIR, in byte order\n"
     "of the names. Names must be representable in code page 1251.\n"
     "options.setup.txt is stored in lower case, and converted to code page 1251\n"
     "when it is written in UTF-8. OUT.dat appears only when all went well; an\n"
     "older OUT.dat is then replaced.\n"
     "\n"
     "  --scramble PATTERN  store the files whose names match PATTERN scrambled\n"
     "  --exclude PATTERN   leave out the files whose name, file name or one of\n"
     "                      whose folders matches PATTERN (.git, *.pdb)\n"
     "  --lowercase         store every name in lower case\n"
     "  --no-checksums      leave out the SHA-256 of every entry, which Setup.exe\n"
     "                      checks as it installs (the file is then as older\n"
     "                      packers made it)\n"
     "\n"
     "In a PATTERN '*' stands for any run of characters and '?' for one; letter\n"
     "case is ignored, and '\\' separates folders in names.\n"},
    {"list",
     "usage: packer list X.dat [--sha256]\n\nPrints one line per entry: name, size, offset and flag (1: scrambled), "
     "and\n"
     "on standard error the number of entries and the file's identity.\n"
     "\n"
     "  --sha256  print each entry's SHA-256 instead, as sha256sum does, with '/'\n"
     "            between folders: 'sha256sum -c' then checks an installed tree\n"},
    {"extract",
     "usage: packer extract X.dat DIR\n\nWrites every entry below DIR, descrambled. Nothing is written when the\n"
     "installer would refuse one of the names. An entry that differs from its\n"
     "checksum stops the command; its file is removed.\n"},
    {"verify",
     "usage: packer verify X.dat\n\nChecks that the installer can read the data file and would install every\n"
     "entry, and that every content matches its checksum; names the first that\n"
     "does not. Prints the file's identity.\n"},
    {"bind",
     "usage: packer bind SETUP.exe X.dat OUT.exe\n\nWrites OUT.exe, a copy of the built SETUP.exe that installs X.dat "
     "and no\n"
     "other data file: it looks among the data files beside it for the one\n"
     "with X.dat's identity, refuses to start without it, and takes its options\n"
     "from it alone. Ship OUT.exe beside X.dat. X.dat must carry checksums and\n"
     "verify; sign OUT.exe afterwards, so that the signature vouches for X.dat.\n"},
    {"join",
     "usage: packer join SETUP.exe X.dat OUT.exe\n\nWrites OUT.exe, a copy of the built SETUP.exe that carries X.dat "
     "after its\n"
     "sections and installs it, ignoring data files beside it: one file to\n"
     "ship. X.dat must carry checksums and verify, and the two together stay\n"
     "below 2 GiB, the data file format's limit. Sign OUT.exe afterwards: the\n"
     "signature then covers X.dat.\n"},
};

int UsageError() {
  std::cerr << kSummary << "Try 'packer help'.\n";
  return 2;
}

int Help(const std::vector<std::string>& args) {
  if (args.size() <= 1) {
    std::cout << "packer " << SETUP_VERSION << ": makes and inspects Setup.exe's data files\n\n"
              << kSummary << kOverview;
    return 0;
  }
  const auto help = kCommandHelp.find(args[1]);
  if (args.size() > 2 || help == kCommandHelp.end()) return UsageError();
  std::cout << help->second;
  return 0;
}

// Arguments are UTF-8 on every system.
std::filesystem::path PathArgument(const std::string& text) { return std::u8string(text.begin(), text.end()); }

int Create(const std::vector<std::string>& args) {
  CreateOptions options;
  int positional = 0;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--no-checksums") {
      options.checksums = false;
    } else if (arg == "--lowercase") {
      options.lowercase = true;
    } else if (arg == "--scramble" && i + 1 < args.size()) {
      options.scramblePatterns.push_back(args[++i]);
    } else if (arg == "--exclude" && i + 1 < args.size()) {
      options.excludePatterns.push_back(args[++i]);
    } else if (arg.starts_with("--") || positional == 2) {
      return UsageError();
    } else {
      (positional++ == 0 ? options.output : options.folder) = PathArgument(args[i]);
    }
  }
  return positional == 2 ? CreateArchive(options) : UsageError();
}

}  // namespace

int RunPacker(const std::vector<std::string>& args) {
  // The reader reports problems as dialogs; here they belong on the console.
  SetDialogSink([](DialogKind, const std::wstring& text) { std::cerr << WideToUtf8(text) << "\n"; });
  const std::string_view command = args.empty() ? std::string_view() : std::string_view(args[0]);
  if (command == "help" || command == "--help" || command == "-h") return Help(args);
  if (command == "--version" && args.size() == 1) {
    std::cout << "packer " << SETUP_VERSION << "\n";
    return 0;
  }
  if (args.size() >= 2 && (args[1] == "--help" || args[1] == "-h")) return Help({"help", args[0]});
  if (command == "create") return Create(args);
  if (command == "list" && args.size() == 2) return ListArchive(PathArgument(args[1]), false);
  if (command == "list" && args.size() == 3 && args[2] == "--sha256") return ListArchive(PathArgument(args[1]), true);
  if (command == "verify" && args.size() == 2) return VerifyArchive(PathArgument(args[1]));
  if ((command == "bind" || command == "join") && args.size() == 4) {
    return BindSetup(PathArgument(args[1]), PathArgument(args[2]), PathArgument(args[3]),
                     command == "join" ? BindingKind::Inside : BindingKind::Bound);
  }
  if (command == "extract" && args.size() == 3) return ExtractArchive(PathArgument(args[1]), PathArgument(args[2]));
  return UsageError();
}
