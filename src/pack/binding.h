// How a Setup.exe is bound to its payload. The program carries a block of
// its own in a section named ".setupid"; as built, the block says nothing,
// and the program takes the first data file beside it. The packer writes
// into a copy of the built program, before it is signed, so that the
// signature vouches for the payload too:
//   bound   the identity of each data file it installs, in order, which it
//           looks for among the data files beside it: one, or several
//           volumes of a payload too big for one data file;
//   inside  the data file itself, appended to the program's file, and its
//           identity.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pack/sha256.h"
#include "platform/failure.h"
#include "platform/stream.h"

// Uninstaller: the program is the uninstaller an installation wrote into
// its target folder (UninstallerProgram); it installs nothing.
enum class BindingKind : uint32_t { None = 0, Bound = 1, Inside = 2, Uninstaller = 3 };

struct Binding {
  BindingKind kind = BindingKind::None;
  Sha256Digest identity{};  // of the data file, or of the first volume
  int64_t payloadOffset = 0;  // Inside: where the data file starts in the program's file
  int64_t payloadSize = 0;
  std::vector<Sha256Digest> laterVolumes{};  // Bound: the identities of the volumes after the first

  size_t VolumeCount() const { return 1 + laterVolumes.size(); }
  const Sha256Digest& VolumeIdentity(size_t volume) const {
    return volume == 0 ? identity : laterVolumes[volume - 1];
  }
};

namespace binding {

// The block as stored: a marker that the packer looks for, then the kind,
// the payload's offset and size and the identity, little-endian. Then the
// number of later volumes, 4 bytes reserved, and their identities: zero
// in programs bound before volumes existed, which read only the first part.
constexpr std::array<char, 16> kMarker = {'S', 'e', 't', 'u', 'p', ' ', 'b', 'i',
                                          'n', 'd', 'i', 'n', 'g', ' ', 'v', '1'};
constexpr size_t kBlockSize = kMarker.size() + 4 + 4 + 8 + 8 + 32;
// A program reserves room for this many volumes: 64 volumes of up to
// 2 GiB each.
constexpr size_t kMaxVolumes = 64;
constexpr size_t BlockSizeFor(size_t volumes) { return kBlockSize + 8 + 32 * (volumes - 1); }
constexpr size_t kBlockCapacity = BlockSizeFor(kMaxVolumes);
constexpr char kSectionName[] = ".setupid";

// The block's bytes, `size` of them; false when they do not start with
// the marker, or name more volumes than they hold.
bool Parse(const unsigned char* block, size_t size, Binding& binding);
// Writes the block into `size` bytes; false when its volumes do not fit.
bool Write(const Binding& binding, unsigned char* block, size_t size);

}  // namespace binding

class BindError : public Failure {
 public:
  using Failure::Failure;
};

// A copy of the program `setup` (the bytes of a built, unsigned Setup.exe)
// bound to the data files `volumes`, which must carry checksums. With
// BindingKind::Bound it names each data file by its identity, in order.
// With BindingKind::Inside it is to carry the one data file too: the
// caller appends its bytes to what this returns. Fails with BindError for
// a program without the block, a signed or already bound one, a data file
// without checksums, more volumes than the program has room for, several
// to carry inside, or a result that would reach 2 GiB.
std::string BoundProgram(std::string setup, const std::vector<ReadStream*>& volumes, BindingKind kind);
inline std::string BoundProgram(std::string setup, ReadStream& data, BindingKind kind) {
  return BoundProgram(std::move(setup), std::vector<ReadStream*>{&data}, kind);
}

// The uninstaller made of a Setup.exe, however it was bound or signed: its
// sections alone, without a data file it carries or a signature (which
// would no longer hold), its block saying BindingKind::Uninstaller. Fails
// with BindError for a file that is no Setup.exe.
std::string UninstallerProgram(ReadStream& setup);
