// How a Setup.exe is bound to its payload. The program carries a block of
// its own in a section named ".setupid"; as built, the block says nothing,
// and the program takes the first data file beside it. The packer writes
// into a copy of the built program, before it is signed, so that the
// signature vouches for the payload too:
//   bound   the identity of the one data file it installs, which it looks
//           for among the data files beside it;
//   inside  the data file itself, appended to the program's file, and its
//           identity.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "pack/sha256.h"
#include "platform/failure.h"
#include "platform/stream.h"

enum class BindingKind : uint32_t { None = 0, Bound = 1, Inside = 2 };

struct Binding {
  BindingKind kind = BindingKind::None;
  Sha256Digest identity{};
  int64_t payloadOffset = 0;  // Inside: where the data file starts in the program's file
  int64_t payloadSize = 0;
};

namespace binding {

// The block as stored: a marker that the packer looks for, then the kind,
// the payload's offset and size and the identity, little-endian.
constexpr std::array<char, 16> kMarker = {'S', 'e', 't', 'u', 'p', ' ', 'b', 'i',
                                          'n', 'd', 'i', 'n', 'g', ' ', 'v', '1'};
constexpr size_t kBlockSize = kMarker.size() + 4 + 4 + 8 + 8 + 32;
constexpr char kSectionName[] = ".setupid";

// The block's bytes; false when they do not start with the marker.
bool Parse(const unsigned char* block, Binding& binding);
void Write(const Binding& binding, unsigned char* block);

}  // namespace binding

class BindError : public Failure {
 public:
  using Failure::Failure;
};

// A copy of the program `setup` (the bytes of a built, unsigned Setup.exe)
// bound to the data file `data`, which must carry checksums. With
// BindingKind::Bound it names the data file by its identity. With
// BindingKind::Inside it is to carry it too: the caller appends the data
// file's bytes to what this returns. Fails with BindError for a program
// without the block, a signed or already bound one, a data file without
// checksums, or a result that would reach 2 GiB.
std::string BoundProgram(std::string setup, ReadStream& data, BindingKind kind);
