// The packer's subcommands. Each returns the process exit code and reports
// problems on standard error.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "branding.h"
#include "pack/binding.h"
#include "pack/format.h"
#include "signing.h"

struct CreateOptions {
  std::filesystem::path output;
  std::filesystem::path folder;
  std::vector<std::string> scramblePatterns;  // wildcards over stored names
  std::vector<std::string> excludePatterns;   // over names, file names and folders
  bool lowercase = false;
  bool checksums = true;
  // Contents in LZMA blocks (format.h): smaller, and read by this
  // installer only.
  bool compress = false;
  // A folder that does not fit one data file is refused with this advice,
  // or split into several, each at most `volumeSize` bytes (below 2 GiB).
  bool split = false;
  int64_t volumeSize = format::kMaxFileSize;
  std::string whenTooBig = "--split writes it as several data files";
  // "key=value" lines for the options item, ahead of the folder's own.
  std::vector<std::string> optionLines;
};

// Packs the folder into its data files and returns their paths, in order:
// OUT.dat, then OUT-2.dat, OUT-3.dat and so on when it is split. Throws on
// failure, having written none of them.
std::vector<std::filesystem::path> WriteDataFiles(const CreateOptions& options);
// The same as a command: reports a failure and returns the exit code.
int CreateArchive(const CreateOptions& options);
int ListArchive(const std::filesystem::path& archive, bool sha256);
int ExtractArchive(const std::filesystem::path& archive, const std::filesystem::path& folder);
int VerifyArchive(const std::filesystem::path& archive);
// Whether the data file is one the installer would install as packed;
// says why not on standard error, as `command`.
bool ArchiveIsSound(const std::filesystem::path& archive, const char* command);
// `program` (a built or branded Setup.exe) bound to the data files, or
// carrying the one, written to `to`.
void WriteBoundProgram(const std::string& program, const std::vector<std::filesystem::path>& volumes,
                       BindingKind kind, const std::filesystem::path& to);
// A copy of the built Setup.exe bound to the data files (BindingKind::Bound)
// or carrying the one (BindingKind::Inside).
int BindSetup(const std::filesystem::path& setup, const std::vector<std::filesystem::path>& volumes,
              const std::filesystem::path& output, BindingKind kind);

struct DistOptions {
  CreateOptions create;  // the folder and what to pack of it; the output is dist's
  std::filesystem::path out = "dist";
  std::filesystem::path stub;  // none: Setup.exe beside the packer
  bool oneFile = false;
  Signing signing;  // none: unsigned
  Branding branding;
};

// The folder OUT/NAME and OUT/NAME.zip of an installer ready to ship.
int MakeDist(const DistOptions& options);
