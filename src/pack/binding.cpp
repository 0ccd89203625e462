#include "pack/binding.h"

#include <algorithm>
#include <cstring>

#include "pack/archive.h"
#include "pack/format.h"
#include "pack/pe_layout.h"

namespace binding {

bool Parse(const unsigned char* block, Binding& binding) {
  if (!std::equal(kMarker.begin(), kMarker.end(), block)) return false;
  const unsigned char* at = block + kMarker.size();
  binding.kind = static_cast<BindingKind>(format::ReadLittleEndian<uint32_t>(at));
  binding.payloadOffset = format::ReadLittleEndian<int64_t>(at + 8);
  binding.payloadSize = format::ReadLittleEndian<int64_t>(at + 16);
  std::copy_n(at + 24, binding.identity.size(), binding.identity.begin());
  return true;
}

void Write(const Binding& binding, unsigned char* block) {
  std::copy(kMarker.begin(), kMarker.end(), block);
  unsigned char* at = block + kMarker.size();
  format::WriteLittleEndian(static_cast<uint32_t>(binding.kind), at);
  format::WriteLittleEndian(uint32_t{0}, at + 4);
  format::WriteLittleEndian(binding.payloadOffset, at + 8);
  format::WriteLittleEndian(binding.payloadSize, at + 16);
  std::copy(binding.identity.begin(), binding.identity.end(), at + 24);
}

}  // namespace binding

namespace {

// Where the binding block lies in the program's file.
size_t BlockOffset(const PeLayout& layout, const std::string& file) {
  const PeSection* section = layout.Find(binding::kSectionName);
  if (!section || section->rawSize < binding::kBlockSize ||
      size_t{section->rawOffset} + section->rawSize > file.size()) {
    throw BindError("not a Setup.exe: it has no section " + std::string(binding::kSectionName));
  }
  return section->rawOffset;
}

Sha256Digest IdentityOf(ReadStream& data) {
  const std::optional<Sha256Digest> identity = ReadIdentity(data);
  if (!identity) throw BindError("the data file carries no checksums, or is not a data file");
  return *identity;
}

}  // namespace

std::string BoundProgram(std::string setup, ReadStream& data, BindingKind kind) {
  PeLayout layout;
  if (const std::string wrong = ReadPeLayout(setup, layout); !wrong.empty()) throw BindError(wrong);
  const size_t blockOffset = BlockOffset(layout, setup);
  auto* block = reinterpret_cast<unsigned char*>(setup.data()) + blockOffset;
  Binding binding;
  if (!binding::Parse(block, binding)) throw BindError("not a Setup.exe: its binding block has no marker");
  if (binding.kind != BindingKind::None) throw BindError("this Setup.exe is bound already");
  if (layout.certificateTableSize != 0) throw BindError("this Setup.exe is signed: bind it first, then sign it");
  if (layout.ImageEnd() != setup.size()) throw BindError("this Setup.exe carries data after its sections");

  binding.kind = kind;
  if (kind == BindingKind::Inside) {
    // After the sections, on an 8-byte boundary as the signature that
    // follows wants it.
    setup.resize((setup.size() + 7) / 8 * 8, '\0');
    binding.payloadOffset = static_cast<int64_t>(setup.size());
    binding.payloadSize = data.Size();
    if (binding.payloadOffset + binding.payloadSize > format::kMaxFileSize) {
      throw BindError("the installer would reach 2 GiB, the data file format's limit");
    }
    block = reinterpret_cast<unsigned char*>(setup.data()) + blockOffset;
  }
  binding.identity = IdentityOf(data);
  binding::Write(binding, block);
  return setup;
}
