// packer bind and packer join: a built Setup.exe bound to one data file,
// or carrying it inside.
#include <fstream>
#include <iostream>
#include <iterator>
#include <system_error>

#include "commands.h"
#include "host_names.h"
#include "pack/binding.h"
#include "platform/failure.h"
#include "platform/file_stream.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kCopyChunk = 1 << 20;

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw BindError("cannot read " + Printable(path));
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBound(const fs::path& setup, const fs::path& data, BindingKind kind, const fs::path& to) {
  const std::unique_ptr<ReadStream> payload = OpenFileForReading(ReaderPath(data), FileSharing::ReadWrite);
  const std::string program = BoundProgram(ReadWhole(setup), *payload, kind);
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  out.write(program.data(), static_cast<std::streamsize>(program.size()));
  if (kind == BindingKind::Inside) {
    std::string chunk(kCopyChunk, '\0');
    payload->Seek(0);
    for (size_t got; (got = payload->Read(chunk.data(), chunk.size())) > 0;) {
      out.write(chunk.data(), static_cast<std::streamsize>(got));
    }
  }
  out.close();
  if (!out) throw BindError("cannot write " + Printable(to));
}

}  // namespace

int BindSetup(const fs::path& setup, const fs::path& data, const fs::path& output, BindingKind kind) {
  const char* command = kind == BindingKind::Inside ? "join" : "bind";
  // Only a data file that installs as packed is worth vouching for.
  if (!ArchiveIsSound(data, command)) return 1;
  fs::path partial = output;
  partial += ".partial";
  try {
    WriteBound(setup, data, kind, partial);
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
