// packer bind and packer join: a built Setup.exe bound to one data file,
// or carrying it inside.
#include <fstream>
#include <iostream>
#include <system_error>

#include "commands.h"
#include "host_names.h"
#include "pack/binding.h"
#include "platform/failure.h"
#include "platform/file_stream.h"

namespace fs = std::filesystem;

void WriteBoundProgram(const std::string& program, const fs::path& data, BindingKind kind, const fs::path& to) {
  const std::unique_ptr<ReadStream> payload = OpenFileForReading(ReaderPath(data), FileSharing::ReadWrite);
  const std::string bound = BoundProgram(program, *payload, kind);
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  out.write(bound.data(), static_cast<std::streamsize>(bound.size()));
  if (kind == BindingKind::Inside) {
    std::string chunk(1 << 20, '\0');
    payload->Seek(0);
    for (size_t got; (got = payload->Read(chunk.data(), chunk.size())) > 0;) {
      out.write(chunk.data(), static_cast<std::streamsize>(got));
    }
  }
  out.close();
  if (!out) throw Failure("cannot write " + Printable(to));
}

int BindSetup(const fs::path& setup, const fs::path& data, const fs::path& output, BindingKind kind) {
  const char* command = kind == BindingKind::Inside ? "join" : "bind";
  // Only a data file that installs as packed is worth vouching for.
  if (!ArchiveIsSound(data, command)) return 1;
  fs::path partial = output;
  partial += ".partial";
  try {
    WriteBoundProgram(ReadWholeFile(setup), data, kind, partial);
    fs::permissions(partial, fs::status(setup).permissions());
    fs::rename(partial, output);
  } catch (const std::exception& error) {
    std::error_code ignored;
    fs::remove(partial, ignored);
    std::cerr << command << ": " << error.what() << "\n";
    return 1;
  }
  std::cout << (kind == BindingKind::Inside ? "joined: " : "bound: ") << Printable(output)
            << (kind == BindingKind::Inside ? " carries " : " installs ") << Printable(data) << "\n";
  return 0;
}
