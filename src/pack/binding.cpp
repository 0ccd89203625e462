#include "pack/binding.h"

#include <algorithm>
#include <cstring>

#include "pack/archive.h"
#include "pack/format.h"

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

// The few fields of a PE file that binding needs.
struct PeLayout {
  size_t blockOffset = 0;      // the binding block in the file
  size_t imageEnd = 0;         // the end of the last section's data
  bool signedAlready = false;  // a certificate table is present
};

uint32_t U32(const std::string& file, size_t at) {
  if (at + 4 > file.size()) throw BindError("not a Windows program: cut short");
  return format::ReadLittleEndian<uint32_t>(reinterpret_cast<const unsigned char*>(file.data()) + at);
}
uint16_t U16(const std::string& file, size_t at) {
  if (at + 2 > file.size()) throw BindError("not a Windows program: cut short");
  return format::ReadLittleEndian<uint16_t>(reinterpret_cast<const unsigned char*>(file.data()) + at);
}

PeLayout ReadPe(const std::string& file) {
  if (file.size() < 0x40 || file[0] != 'M' || file[1] != 'Z') throw BindError("not a Windows program");
  const size_t pe = U32(file, 0x3C);
  if (U32(file, pe) != 0x00004550) throw BindError("not a Windows program: no PE header");
  const size_t fileHeader = pe + 4;
  const uint16_t sections = U16(file, fileHeader + 2);
  const uint16_t optionalSize = U16(file, fileHeader + 16);
  const size_t optional = fileHeader + 20;
  // PE32+ keeps its data directories at 112, PE32 at 96; the fifth is the
  // certificate table, which a signature fills.
  const size_t directories = optional + (U16(file, optional) == 0x20B ? 112 : 96);
  PeLayout layout;
  layout.signedAlready = U32(file, directories + 4 * 8 + 4) != 0;
  bool found = false;
  for (size_t i = 0, header = optional + optionalSize; i < sections; ++i, header += 40) {
    const uint32_t rawSize = U32(file, header + 16), rawOffset = U32(file, header + 20);
    layout.imageEnd = std::max<size_t>(layout.imageEnd, size_t{rawOffset} + rawSize);
    if (file.compare(header, sizeof binding::kSectionName - 1, binding::kSectionName) == 0 &&
        rawSize >= binding::kBlockSize && size_t{rawOffset} + rawSize <= file.size()) {
      layout.blockOffset = rawOffset;
      found = true;
    }
  }
  if (!found) throw BindError("not a Setup.exe: it has no section " + std::string(binding::kSectionName));
  return layout;
}

Sha256Digest IdentityOf(ReadStream& data) {
  const std::optional<Sha256Digest> identity = ReadIdentity(data);
  if (!identity) throw BindError("the data file carries no checksums, or is not a data file");
  return *identity;
}

}  // namespace

std::string BoundProgram(std::string setup, ReadStream& data, BindingKind kind) {
  const PeLayout layout = ReadPe(setup);
  auto* block = reinterpret_cast<unsigned char*>(setup.data()) + layout.blockOffset;
  Binding binding;
  if (!binding::Parse(block, binding)) throw BindError("not a Setup.exe: its binding block has no marker");
  if (binding.kind != BindingKind::None) throw BindError("this Setup.exe is bound already");
  if (layout.signedAlready) throw BindError("this Setup.exe is signed: bind it first, then sign it");
  if (layout.imageEnd != setup.size()) throw BindError("this Setup.exe carries data after its sections");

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
    block = reinterpret_cast<unsigned char*>(setup.data()) + layout.blockOffset;
  }
  binding.identity = IdentityOf(data);
  binding::Write(binding, block);
  return setup;
}
