// packer: makes and inspects the installer's data files.
#include <charconv>
#include <iostream>
#include <map>
#include <string_view>

#include "commands.h"
#include "host_names.h"
#include "pack/format.h"
#include "packer_main.h"
#include "platform/dialogs.h"
#include "platform/text.h"
#include "platform/texts.h"

namespace {

// UsageError prints this on standard error after any malformed command line, and a bare help
// prints it on standard output ahead of kOverview; its dist lines show fewer options than the dist
// entry of kCommandHelp.
constexpr char kSummary[] =
    "usage: packer create OUT.dat DIR [--compress | --store] [--scramble PATTERN]... [--exclude PATTERN]...\n"
    "                                 [--lowercase] [--no-checksums] [--split] [--uninstall] [--publisher TEXT]\n"
    "                                 [--app-version TEXT] [--shortcut FILE] [--id TEXT]\n"
    "       packer list X.dat [--sha256]\n"
    "       packer extract X.dat DIR\n"
    "       packer verify X.dat\n"
    "       packer bind SETUP.exe X.dat [X-2.dat]... OUT.exe\n"
    "       packer join SETUP.exe X.dat OUT.exe\n"
    "       packer dist DIR [--out OUT] [--one-file] [--store] [--sign CERT KEY | --sign-pkcs12 FILE PASSWORD_FILE\n"
    "                   | --sign-pkcs11 MODULE CERT KEY_URI | --sign-command COMMAND]\n"
    "                   [--icon ICO] [--header-picture BMP] [--product-name TEXT] [--output-name NAME] ...\n"
    "       packer help [COMMAND]\n"
    "       packer --version\n";

// This follows kSummary only in the output of a bare help and is printed as it stands, with no
// {languages} substitution; the exit codes it lists match UsageError's 2 and the 0 and 1 that
// MakeDist returns.
constexpr char kOverview[] =
    "\n"
    "commands:\n"
    "  create   store every file below DIR in OUT.dat\n"
    "  list     print name, size, offset and flag of every entry\n"
    "  extract  write every entry below DIR, checking it\n"
    "  verify   check that the installer would install every entry as packed\n"
    "  bind     a copy of Setup.exe that installs X.dat and no other data file\n"
    "  join     a copy of Setup.exe that carries X.dat inside: one file to ship\n"
    "  dist     DIR to a branded, bound, signed installer and its zip, from the\n"
    "           prebuilt Setup.exe beside the packer\n"
    "\n"
    "Names and the options item are stored in code page 1251, which is what\n"
    "Setup.exe reads on every system. Data files carry the SHA-256 of every\n"
    "entry, which Setup.exe checks before it installs anything; the file's\n"
    "identity is the SHA-256 of its checksums and directory. dist compresses\n"
    "the data file (LZMA, in blocks that Setup.exe decodes on two threads),\n"
    "create stores every file as it is unless asked (--compress); list,\n"
    "extract, verify, bind and join read both kinds. Operations that\n"
    "take longer than a second show their progress when standard error is a\n"
    "terminal.\n"
    "\n"
    "exit codes:\n"
    "  0  done\n"
    "  1  the command failed; standard error names the file and the reason\n"
    "  2  the command line is wrong\n";

// This holds the help text for each command, keyed by the word after help, so a word that is no
// key gives end(), which Help turns into a usage error. The create and dist texts each hold one
// {languages} marker, which Help fills with LanguageTags().
const std::map<std::string_view, std::string_view> kCommandHelp = {
    {"create",
     "usage: packer create OUT.dat DIR [--compress | --store] [--scramble PATTERN]... [--exclude PATTERN]...\n"
     "                                 [--lowercase] [--no-checksums] [--split] [--uninstall] [--publisher TEXT]\n"
     "                                 [--app-version TEXT] [--shortcut FILE] [--id TEXT]\n"
     "\n"
     "Stores every file below DIR under its path relative to DIR, in byte order\n"
     "of the names. Names must be representable in code page 1251, and no two\n"
     "may differ in letter case only (Windows keeps one file for both). A\n"
     "symbolic link to a file inside DIR is stored as that file, under the\n"
     "link's name; any other link is refused. Folders that hold no file are\n"
     "named and left out: the installer creates only the folders of files.\n"
     "options.setup.txt is stored in lower case, and converted to code page 1251\n"
     "when it is written in UTF-8. A language= line in it must name one of the\n"
     "installer's languages, or auto:\n"
     "  {languages}\n"
     "OUT.dat appears only when all went well; an older OUT.dat is then\n"
     "replaced.\n"
     "\n"
     "  --compress          compress the contents: LZMA in independent blocks of\n"
     "                      16 MiB, on every core; a block that does not shrink\n"
     "                      (images, archives, media) is stored as it is. Only\n"
     "                      this installer reads such a file: its signature\n"
     "                      differs, so older readers refuse it. It always\n"
     "                      carries checksums\n"
     "  --store             store every file as it is (the default here): any\n"
     "                      reader of the data file format reads it\n"
     "  --scramble PATTERN  store the files whose names match PATTERN scrambled\n"
     "  --exclude PATTERN   leave out the files whose name, file name or one of\n"
     "                      whose folders matches PATTERN (.git, *.pdb)\n"
     "  --lowercase         store every name in lower case\n"
     "  --no-checksums      leave out the SHA-256 of every entry, which Setup.exe\n"
     "                      checks as it installs (the file is then as older\n"
     "                      packers made it)\n"
     "  --split             write a folder too big for one data file (2 GiB) as\n"
     "                      several: OUT.dat, OUT-2.dat, OUT-3.dat and so on, each\n"
     "                      a complete data file; no file is split, and the\n"
     "                      options item goes into the first\n"
     "\n"
     "Registration: these write keys into the options item, ahead of its own\n"
     "lines (they win), or make one that holds them (README: \"Registration\").\n"
     "  --uninstall         uninstall=yes: once installed, the program is listed\n"
     "                      in Apps & features with an uninstaller that removes\n"
     "                      exactly what the installer wrote\n"
     "  --publisher TEXT    publisher=TEXT, shown in Apps & features\n"
     "  --app-version TEXT  version=TEXT, shown in Apps & features\n"
     "  --shortcut FILE     shortcut=FILE: a Start menu shortcut, for all users,\n"
     "                      named after name=, to FILE, a packed file given\n"
     "                      relative to DIR ('\\' between folders)\n"
     "  --id TEXT           id=TEXT: the product's own key in Apps & features\n"
     "                      (default: its name), the same for every version\n"
     "A shortcut= that names no packed file is refused; so is a folder that\n"
     "holds uninstall.exe or uninstall.dat where uninstall=yes.\n"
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
     "usage: packer bind SETUP.exe X.dat [X-2.dat]... OUT.exe\n\nWrites OUT.exe, a copy of the built SETUP.exe "
     "that installs X.dat and no\n"
     "other data file: it looks among the data files beside it for the one\n"
     "with X.dat's identity, refuses to start without it, and takes its options\n"
     "from it alone. Ship OUT.exe beside X.dat. X.dat must carry checksums and\n"
     "verify; sign OUT.exe afterwards, so that the signature vouches for X.dat.\n"
     "Given the data files of a split folder (create --split), it installs all\n"
     "of them, in the order given, as one run, and names the one that is\n"
     "missing or damaged.\n"},
    {"dist",
     "usage: packer dist DIR [--out OUT] [--one-file] [--store] [--stub SETUP.exe]\n"
     "                   [--sign CERT KEY | --sign-pkcs12 FILE PASSWORD_FILE\n"
     "                    | --sign-pkcs11 MODULE CERT KEY_URI [--pin-file FILE]\n"
     "                    | --sign-command COMMAND [--expect-certificate CERT|SHA256] [--expect-timestamp]]\n"
     "                   [--timestamp URL] [--sign-timeout SECONDS]\n"
     "                   [--icon ICO] [--header-picture BMP] [--product-name TEXT] [--company-name TEXT]\n"
     "                   [--file-description TEXT] [--legal-copyright TEXT] [--product-version A.B.C[.D]]\n"
     "                   [--file-version A.B.C[.D]] [--output-name NAME] [--language TAG|auto]\n"
     "                   [--scramble PATTERN]... [--exclude PATTERN]... [--lowercase]\n"
     "                   [--uninstall] [--publisher TEXT] [--app-version TEXT] [--shortcut FILE] [--id TEXT]\n"
     "\n"
     "Packs DIR into OUT/NAME/NAME.dat (NAME: the name= of its options.setup.txt,\n"
     "else the folder's name; NAME-2.dat, NAME-3.dat and so on beside it when\n"
     "it does not fit one data file, 2 GiB), writes the branding into a copy of\n"
     "the prebuilt Setup.exe (beside the packer, or --stub), binds it to the\n"
     "data files (or, with --one-file, puts the data file inside it; the one\n"
     "file then stays below 2 GiB), signs it and checks the signature, then\n"
     "zips OUT/NAME into OUT/NAME.zip. OUT defaults to dist. The same stub and\n"
     "inputs give the same bytes before signing; signatures carry no timestamp\n"
     "unless asked. A failure leaves nothing to ship.\n"
     "\n"
     "The data file is compressed (create --compress); the zip stores it as it\n"
     "is. --store writes it plain instead, as create does by default.\n"
     "\n"
     "Signing (one way; none: unsigned):\n"
     "  --sign CERT KEY         osslsigncode with a PEM certificate and key\n"
     "  --sign-pkcs12 FILE PASSWORD_FILE\n"
     "                          osslsigncode with a PKCS#12 file\n"
     "  --sign-pkcs11 MODULE CERT KEY_URI\n"
     "                          osslsigncode with a key in a PKCS#11 token or HSM\n"
     "                          (libengine-pkcs11-openssl): the vendor's module,\n"
     "                          the key's certificate, the key's pkcs11: URI\n"
     "                          without its PIN. The PIN is read from --pin-file\n"
     "                          FILE or from $PKCS11_PIN, never from the command\n"
     "                          line; a wrong one is not tried again\n"
     "  --sign-command COMMAND  any signer (signtool, jsign, AzureSignTool...):\n"
     "                          COMMAND's words, split at spaces outside quotes,\n"
     "                          run without a shell; {file} stands for the\n"
     "                          program, to sign in place. Its input is empty;\n"
     "                          a non-zero exit fails, showing its output. On\n"
     "                          Windows only .exe programs are run.\n"
     "  --expect-certificate CERT|SHA256\n"
     "                          the certificate (a file, or its SHA-256\n"
     "                          fingerprint) that must have signed\n"
     "  --expect-timestamp      the signature must carry a time stamp\n"
     "  --timestamp URL         osslsigncode asks this server for a time stamp\n"
     "  --sign-timeout SECONDS  a signer still running then is ended, with every\n"
     "                          process it started (default 300)\n"
     "Whatever signed, the program must then carry one sound Authenticode\n"
     "signature (SHA-256) by the expected certificate (the signing one for\n"
     "the osslsigncode ways), time-stamped if asked, with every other byte as\n"
     "the packer wrote it.\n"
     "\n"
     "  --icon ICO              the program's icon (.ico)\n"
     "  --header-picture BMP    the picture in the window's header (.bmp, 55 x 55)\n"
     "  --product-name TEXT     ProductName (default Setup)\n"
     "  --company-name TEXT     CompanyName (left out by default)\n"
     "  --file-description TEXT FileDescription (default Setup)\n"
     "  --legal-copyright TEXT  LegalCopyright (left out by default)\n"
     "  --product-version V     ProductVersion, a.b.c[.d] (default the packer's)\n"
     "  --file-version V        FileVersion, a.b.c[.d] (default the packer's)\n"
     "  --output-name NAME      the installer's file name without .exe (default Setup)\n"
     "  --language TAG|auto     the language of every text the installer shows,\n"
     "                          also before it has read its options; auto: the\n"
     "                          user's Windows display language where the\n"
     "                          installer has it, else English. A language=\n"
     "                          line in options.setup.txt wins over it.\n"
     "                          Without either, the installer speaks Russian,\n"
     "                          with the system's messages in English, as it\n"
     "                          always has. The languages:\n"
     "                          {languages}\n"
     "The options of create that pack (--scramble, --exclude, --lowercase) and\n"
     "that register (--uninstall, --publisher, --app-version, --shortcut, --id)\n"
     "work here as there: 'packer help create'.\n"},
    {"join",
     "usage: packer join SETUP.exe X.dat OUT.exe\n\nWrites OUT.exe, a copy of the built SETUP.exe that carries X.dat "
     "after its\n"
     "sections and installs it, ignoring data files beside it: one file to\n"
     "ship. X.dat must carry checksums and verify, and the two together stay\n"
     "below 2 GiB, the data file format's limit. Sign OUT.exe afterwards: the\n"
     "signature then covers X.dat.\n"},
};

// Every parse failure ends here: it prints the summary and a hint on standard error and returns 2,
// the exit code kOverview gives for a wrong command line.
int UsageError() {
  std::cerr << kSummary << "Try 'packer help'.\n";
  return 2;
}

// args[0] is help, --help or -h, and args[1], when present, names a command; RunPacker also sends
// 'COMMAND --help' here as {"help", COMMAND}, so both spellings print the same text.
int Help(const std::vector<std::string>& args) {
  // With no command named, it prints the version line, the summary and the overview on standard
  // output and succeeds.
  if (args.size() <= 1) {
    std::cout << "packer " << SETUP_VERSION << ": makes and inspects Setup.exe's data files\n\n"
              << kSummary << kOverview;
    return 0;
  }
  // The lookup runs before the size check, which is safe because args[1] exists once more than one
  // word was given.
  const auto help = kCommandHelp.find(args[1]);
  // More than one word after help, or a word that is no key, is a usage error: 'packer help create
  // x' and 'packer help bogus' both return 2, and so does 'packer help help'.
  if (args.size() > 2 || help == kCommandHelp.end()) return UsageError();
  // The languages are the catalogue's, listed as it has them.
  std::string text(help->second);
  // Only the first occurrence is replaced, which is enough because each text carries a single
  // marker.
  if (const size_t at = text.find("{languages}"); at != std::string::npos) {
    text.replace(at, std::string_view("{languages}").size(), LanguageTags());
  }
  // The command's text goes to standard output with exit 0, unlike usage errors, which go to
  // standard error.
  std::cout << text;
  return 0;
}

// A whole number from 1 to `most`, written in decimal digits alone.
bool ParseCount(const std::string& text, int64_t most, int64_t& value) {
  // from_chars accepts a leading '-' but no '+' or spaces, so '-5' parses and is then refused by
  // the range check, while '+5' and ' 5' fail at once; leading zeros pass, so '007' reads as 7.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed and the value must lie in 1..most: '12abc' stops early, '0'
  // fails the lower bound, and a number beyond int64_t gives result_out_of_range.
  return error == std::errc() && end == text.data() + text.size() && value > 0 && value <= most;
}

// The options that write a key of the options item, and their keys.
const std::map<std::string_view, std::string_view> kOptionKeys = {
    {"--publisher", "publisher"}, {"--app-version", "version"}, {"--shortcut", "shortcut"}, {"--id", "id"}};

// Takes the option at args[i] if it is one of create's, with its value.
bool TakeCreateOption(const std::vector<std::string>& args, size_t& i, CreateOptions& options) {
  // On success i is left on the last word the option took, so the caller's ++i moves past it;
  // false means the word is not one of create's options, or a valued option lacked its value.
  const std::string_view arg = args[i];
  // A valued option is recognised only when another word follows, so a trailing '--scramble' is
  // not taken here and the function returns false.
  const bool valued = i + 1 < args.size();
  if (arg == "--no-checksums") {
    options.checksums = false;
  } else if (arg == "--compress" || arg == "--store") {
    // Both flags assign the same field, so the last of --compress and --store wins; dist's default
    // of compressing is overridden by a later --store in the same way.
    options.compress = arg == "--compress";
  } else if (arg == "--lowercase") {
    options.lowercase = true;
  } else if (arg == "--scramble" && valued) {
    // Repeated --scramble and --exclude options accumulate in the order given.
    options.scramblePatterns.push_back(args[++i]);
  } else if (arg == "--exclude" && valued) {
    options.excludePatterns.push_back(args[++i]);
  } else if (arg == "--split") {
    options.split = true;
  } else if (arg == "--uninstall") {
    // Registration options become key=value lines in optionLines, in command-line order.
    options.optionLines.push_back("uninstall=yes");
  } else if (const auto key = kOptionKeys.find(arg); key != kOptionKeys.end() && valued) {
    // The option's key from kOptionKeys is joined to the next word: --app-version 1.2 gives
    // version=1.2, and --id X gives id=X.
    options.optionLines.push_back(std::string(key->second) + "=" + args[++i]);
  } else if (arg == "--volume-size" && valued) {
    // Not in the help: it lets tests split small folders.
    if (!ParseCount(args[++i], format::kMaxFileSize, options.volumeSize)) return false;
  } else {
    // The word is unknown here, or a valued option had no value after it.
    return false;
  }
  return true;
}

int Create(const std::vector<std::string>& args) {
  CreateOptions options;
  // Counts the positionals seen: the first sets the output, the second the folder.
  int positional = 0;
  for (size_t i = 1; i < args.size(); ++i) {
    if (TakeCreateOption(args, i, options)) continue;
    // Any other '--' word, or a third positional, is a usage error: 'packer create a.dat dir
    // extra' returns 2.
    if (args[i].starts_with("--") || positional == 2) return UsageError();
    (positional++ == 0 ? options.output : options.folder) = PathOfUtf8(args[i]);
  }
  // Fewer than two positionals also fails, before CreateArchive runs: 'packer create a.dat'
  // returns 2.
  return positional == 2 ? CreateArchive(options) : UsageError();
}

// Parses dist's command line into DistOptions: create's options through TakeCreateOption first,
// then dist's own from three lookup tables, then the single DIR, and hands the result to MakeDist.
int Dist(const std::vector<std::string>& args) {
  DistOptions options;
  // dist compresses by default; a later --store, taken by TakeCreateOption, turns compression off.
  options.create.compress = true;
  Branding& b = options.branding;
  // Options that take one text value, each mapped to the field it overwrites; a repeated option
  // keeps its last value.
  const std::map<std::string_view, std::string*> texts = {
      {"--product-name", &b.productName},         {"--company-name", &b.companyName},
      {"--file-description", &b.fileDescription}, {"--legal-copyright", &b.legalCopyright},
      {"--product-version", &b.productVersion},   {"--file-version", &b.fileVersion},
      {"--output-name", &b.outputName},           {"--language", &b.language},
      {"--timestamp", &options.signing.timestamp},
      {"--expect-certificate", &options.signing.expectedCertificate}};
  // Options that take one path, converted from UTF-8 by PathOfUtf8; a repeated option keeps its
  // last value.
  const std::map<std::string_view, std::filesystem::path*> paths = {
      {"--icon", &b.icon},   {"--header-picture", &b.headerPicture},        {"--out", &options.out},
      {"--stub", &options.stub}, {"--pin-file", &options.signing.pinFile}};
  // The ways to sign, and how many values each takes.
  const std::map<std::string_view, std::pair<Signing::Kind, size_t>> signers = {
      {"--sign", {Signing::Kind::KeyFiles, 2}},
      {"--sign-pkcs12", {Signing::Kind::Pkcs12, 2}},
      {"--sign-pkcs11", {Signing::Kind::Pkcs11, 3}},
      {"--sign-command", {Signing::Kind::Command, 1}}};
  // Set by the one DIR allowed.
  bool positional = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // This counts the words after args[i] before an option takes its values: with args {dist, dir,
    // --icon}, left is 0 at --icon, so --icon is not taken and ends as a usage error.
    const size_t left = args.size() - i - 1;
    // create's options are tried first; none of them shares a name with the tables or flags below,
    // so the order decides nothing.
    if (TakeCreateOption(args, i, options.create)) continue;
    if (arg == "--one-file") {
      options.oneFile = true;
    } else if (const auto text = texts.find(arg); text != texts.end() && left >= 1) {
      *text->second = args[++i];
    } else if (const auto path = paths.find(arg); path != paths.end() && left >= 1) {
      *path->second = PathOfUtf8(args[++i]);
    } else if (const auto signer = signers.find(arg); signer != signers.end() && left >= signer->second.second) {
      // The kind is already set on a second signing flag, so even the same flag given twice is
      // refused.
      if (options.signing.kind != Signing::Kind::None) return UsageError();  // one way to sign
      options.signing.kind = signer->second.first;
      // Copies the signer's fixed number of values: --sign-pkcs11 MODULE CERT KEY_URI stores three
      // words, and --sign-command stores one word, however many spaces it holds.
      options.signing.arguments.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                       args.begin() + static_cast<std::ptrdiff_t>(i + 1 + signer->second.second));
      // i now points at the last value taken, and the loop's ++i moves past it.
      i += signer->second.second;
    } else if (arg == "--expect-timestamp") {
      options.signing.expectTimestamp = true;
    } else if (arg == "--sign-timeout" && left >= 1) {
      int64_t seconds = 0;
      // Allows 1 to INT32_MAX seconds; 0, a negative number or text that is not a number (for
      // example --sign-timeout 0) is a usage error.
      if (!ParseCount(args[++i], INT32_MAX, seconds)) return UsageError();
      options.signing.timeout = std::chrono::seconds(seconds);
    } else if (arg.starts_with("--") || positional) {
      return UsageError();
    } else {
      // DIR goes into create's options, from which MakeDist takes both the installer's name and
      // the folder to pack.
      options.create.folder = PathOfUtf8(arg);
      positional = true;
    }
  }
  // Without DIR, nothing runs and the result is a usage error.
  return positional ? MakeDist(options) : UsageError();
}

}  // namespace

// Dispatches on args[0], the first word after the program name, to the command's handler and
// returns its exit code; any combination of command and argument count that matches nothing falls
// through to UsageError.
int RunPacker(const std::vector<std::string>& args) {
  // The reader reports problems as dialogs; here they belong on the console.
  SetDialogSink([](DialogKind, const std::wstring& text) { std::cerr << WideToUtf8(text) << "\n"; });
  // With no arguments the command is empty and matches nothing, so 'packer' alone prints the usage
  // and returns 2.
  const std::string_view command = args.empty() ? std::string_view() : std::string_view(args[0]);
  // Help takes any further words and itself refuses more than one.
  if (command == "help" || command == "--help" || command == "-h") return Help(args);
  // --version accepts no further words: 'packer --version x' is a usage error.
  if (command == "--version" && args.size() == 1) {
    std::cout << "packer " << SETUP_VERSION << "\n";
    return 0;
  }
  // This check runs before the commands, so 'packer dist --help' shows the same as 'packer help
  // dist', and any words after --help are dropped; an unknown command, such as 'packer bogus -h',
  // becomes a usage error inside Help.
  if (args.size() >= 2 && (args[1] == "--help" || args[1] == "-h")) return Help({"help", args[0]});
  // create and dist check their own arguments.
  if (command == "create") return Create(args);
  if (command == "dist") return Dist(args);
  // list takes --sha256 only as the third word, after the data file.
  if (command == "list" && args.size() == 2) return ListArchive(PathOfUtf8(args[1]), false);
  if (command == "list" && args.size() == 3 && args[2] == "--sha256") return ListArchive(PathOfUtf8(args[1]), true);
  // verify takes exactly one data file.
  if (command == "verify" && args.size() == 2) return VerifyArchive(PathOfUtf8(args[1]));
  // bind takes one or more data files between SETUP.exe and OUT.exe, while join takes exactly one.
  if ((command == "bind" && args.size() >= 4) || (command == "join" && args.size() == 4)) {
    std::vector<std::filesystem::path> volumes;
    // The data files are the words from index 2 up to the last word, not including it: 'bind s.exe
    // a.dat a-2.dat out.exe' gives {a.dat, a-2.dat}.
    for (size_t i = 2; i + 1 < args.size(); ++i) volumes.push_back(PathOfUtf8(args[i]));
    // join carries its data file inside the program, and bind leaves the data files beside it, as
    // the BindingKind passed here selects.
    return BindSetup(PathOfUtf8(args[1]), volumes, PathOfUtf8(args.back()),
                     command == "join" ? BindingKind::Inside : BindingKind::Bound);
  }
  // extract needs exactly the data file and the folder to write into.
  if (command == "extract" && args.size() == 3) return ExtractArchive(PathOfUtf8(args[1]), PathOfUtf8(args[2]));
  // Unknown commands, and known ones with the wrong number of words, end here with exit 2.
  return UsageError();
}
