#include "installer/payload.h"

#include <vector>

#include "pack/archive.h"
#include "pack/checksums.h"
#include "platform/failure.h"
#include "platform/file_stream.h"
#include "platform/files.h"
#include "platform/path_strings.h"

namespace {

// The identity of a data file, read without a word to the user: files that
// are no data files may lie beside a bound installer too.
std::optional<Sha256Digest> QuietIdentity(const std::string& path) {
  try {
    return ReadIdentity(*OpenFileForReading(path, FileSharing::ReadWrite));
  } catch (const Failure&) {
    return std::nullopt;
  }
}

}  // namespace

std::vector<std::string> FindPayload(const Binding& binding, const std::string& folder,
                                     const std::string& programPath) {
  if (binding.kind == BindingKind::Inside) return {programPath};
  std::vector<std::string> dataFiles;
  ListFiles(folder, "*.dat", dataFiles);
  if (binding.kind == BindingKind::None) return {dataFiles.empty() ? "" : dataFiles.front()};
  std::vector<std::string> volumes(binding.VolumeCount());
  size_t found = 0;
  for (size_t file = 0; file < dataFiles.size() && found < volumes.size(); ++file) {
    const std::optional<Sha256Digest> identity = QuietIdentity(dataFiles[file]);
    for (size_t volume = 0; identity && volume < volumes.size(); ++volume) {
      if (volumes[volume].empty() && binding.VolumeIdentity(volume) == *identity) {
        volumes[volume] = dataFiles[file];
        ++found;
        break;
      }
    }
  }
  return volumes;
}

bool OpenPayload(const Binding& binding, const std::string& path, size_t volume) {
  bool opened;
  if (binding.kind == BindingKind::Inside) {
    opened = OpenArchiveFrom(path, std::make_unique<SliceStream>(OpenFileForReading(path, FileSharing::ReadWrite),
                                                                 binding.payloadOffset, binding.payloadSize));
  } else {
    opened = OpenArchive(path);
  }
  if (binding.kind != BindingKind::None && !(opened && ArchiveState.identity == binding.VolumeIdentity(volume))) {
    CloseArchive();
    throw DamagedData(FileNamePart(path));
  }
  ArchiveState.itemsFromDisk = binding.kind == BindingKind::None;
  return opened;
}
