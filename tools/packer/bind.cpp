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

void WriteBoundProgram(const std::string& program, const std::vector<fs::path>& volumes, BindingKind kind,
                       const fs::path& to) {
  std::vector<std::unique_ptr<ReadStream>> payload;
  std::vector<ReadStream*> streams;
  for (const fs::path& volume : volumes) {
    streams.push_back(payload.emplace_back(OpenFileForReading(ReaderPath(volume), FileSharing::ReadWrite)).get());
  }
  const std::string bound = BoundProgram(program, streams, kind);
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  out.write(bound.data(), static_cast<std::streamsize>(bound.size()));
  if (kind == BindingKind::Inside) {
    std::string chunk(1 << 20, '\0');
    streams.front()->Seek(0);
    for (size_t got; (got = streams.front()->Read(chunk.data(), chunk.size())) > 0;) {
      out.write(chunk.data(), static_cast<std::streamsize>(got));
    }
  }
  out.close();
  if (!out) throw Failure("cannot write " + Printable(to));
}

int BindSetup(const fs::path& setup, const std::vector<fs::path>& volumes, const fs::path& output, BindingKind kind) {
  const char* command = kind == BindingKind::Inside ? "join" : "bind";
  // Only data files that install as packed are worth vouching for.
  for (const fs::path& volume : volumes) {
    if (!ArchiveIsSound(volume, command)) return 1;
  }
  fs::path partial = output;
  partial += ".partial";
  try {
    WriteBoundProgram(ReadWholeFile(setup), volumes, kind, partial);
    fs::permissions(partial, fs::status(setup).permissions());
    fs::rename(partial, output);
  } catch (const std::exception& error) {
    std::error_code ignored;
    fs::remove(partial, ignored);
    std::cerr << command << ": " << error.what() << "\n";
    return 1;
  }
  std::cout << (kind == BindingKind::Inside ? "joined: " : "bound: ") << Printable(output)
            << (kind == BindingKind::Inside ? " carries " : " installs ");
  for (size_t i = 0; i < volumes.size(); ++i) std::cout << (i ? ", " : "") << Printable(volumes[i]);
  std::cout << "\n";
  return 0;
}
