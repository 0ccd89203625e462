// packer dist: a folder of files to a ready-to-ship installer, from the
// prebuilt Setup.exe (the stub), without a compiler: branded, bound to its
// data file or carrying it, signed, and zipped.
#include <algorithm>
#include <iostream>
#include <system_error>

#include "branding.h"
#include "commands.h"
#include "host_names.h"
#include "pack/binding.h"
#include "pack/format.h"
#include "platform/cp1251.h"
#include "platform/failure.h"
#include "platform/utf8.h"
#include "run_program.h"
#include "zip_writer.h"

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The name= of the folder's options (UTF-8 or code page 1251), made fit
// for a file name; else the folder's own name.
std::string DistName(const fs::path& source) {
  std::string name;
  for (const fs::directory_entry& item : fs::directory_iterator(source)) {
    if (!item.is_regular_file() || Lower(Printable(item.path().filename())) != "options.setup.txt") continue;
    std::string text = ReadWholeFile(item.path());
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    if (!utf8::IsValid(text)) text = cp1251::ToUtf8(text);
    for (size_t at = 0; at < text.size();) {
      const size_t end = std::min(text.find('\n', at), text.size());
      std::string line = text.substr(at, end - at);
      at = end + 1;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (Lower(line.substr(0, 5)) == "name=") {
        name = line.substr(5);
        break;
      }
    }
    break;
  }
  for (char& c : name) {
    if (std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos || static_cast<unsigned char>(c) < 32)
      c = '_';
  }
  name.erase(0, name.find_first_not_of(" ."));
  name.erase(name.find_last_not_of(" .") + 1);
  if (!name.empty()) return name;
  fs::path whole = fs::absolute(source).lexically_normal();
  if (whole.filename().empty()) whole = whole.parent_path();
  return Printable(whole.filename());
}


// Writes the installer into `folder` and the zip beside it.
void WriteDist(const DistOptions& options, const std::string& name, const std::string& branded, const fs::path& folder,
               const fs::path& zip) {
  fs::create_directories(folder);
  CreateOptions create = options.create;
  create.output = options.oneFile ? options.out / PathOfUtf8("." + name + ".dat") : folder / PathOfUtf8(name + ".dat");
  if (options.oneFile) {
    // The program and its payload share the format's 2 GiB.
    create.volumeSize =
        std::min(create.volumeSize, format::kMaxFileSize - static_cast<int64_t>(branded.size()) - 8);
    create.whenTooBig = "it is too big for one file: without --one-file, the installer and its data files have no "
                        "such limit";
  } else {
    create.split = true;
  }
  const std::vector<fs::path> volumes = WriteDataFiles(create);
  const fs::path program = folder / PathOfUtf8(options.branding.outputName + ".exe");
  // The one file's data file is a step on the way, gone whatever happens.
  struct Step {
    fs::path path;
    ~Step() {
      std::error_code ignored;
      if (!path.empty()) fs::remove(path, ignored);
    }
  } temporary{options.oneFile ? create.output : fs::path()};
  WriteBoundProgram(branded, volumes, options.oneFile ? BindingKind::Inside : BindingKind::Bound, program);
  if (options.signing.kind != Signing::Kind::None) {
    Sign(options.signing, program, name);
    std::cout << "signed: " << Printable(program) << ", the signature checked\n";
  }
  ZipFolder(folder, zip);
}

}  // namespace

int MakeDist(const DistOptions& options) {
  fs::path folder, zip;
  const bool outExisted = fs::exists(options.out);
  try {
    const fs::path stub = options.stub.empty() ? PathOfUtf8(OwnFolder()) / "Setup.exe" : options.stub;
    if (!fs::is_regular_file(stub)) {
      throw Failure("no stub (a prebuilt Setup.exe) at " + Printable(stub) + "; give one with --stub");
    }
    // Everything is checked before anything is written.
    const std::string branded = BrandedStub(ReadWholeFile(stub), options.branding);
    const std::string name = DistName(options.create.folder);
    folder = options.out / PathOfUtf8(name);
    zip = folder;
    zip += ".zip";
    fs::remove_all(folder);
    fs::remove(zip);
    WriteDist(options, name, branded, folder, zip);
    std::cout << "== ready to ship: " << Printable(folder) << " and " << Printable(zip) << "\n";
    return 0;
  } catch (const std::exception& error) {
    // Nothing half-made is left to be shipped.
    std::error_code ignored;
    if (!folder.empty()) fs::remove_all(folder, ignored);
    if (!zip.empty()) fs::remove(zip, ignored);
    if (!outExisted) fs::remove(options.out, ignored);  // only when empty
    std::cerr << "dist: " << error.what() << "\n";
    return 1;
  }
}
