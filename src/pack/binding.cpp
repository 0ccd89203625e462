/*
 * Reads and writes the binding block, a section of Setup.exe recording whether the program is
 * bound and to which data files, and makes the bound variants of a program. BoundProgram checks
 * that the program is unbound, unsigned and ends with its sections. It then records the data
 * files' identities, taken from their checksum blocks, and for an inside binding the payload's
 * place. UninstallerProgram copies the image without what follows its sections and marks it as an
 * uninstaller. Both locate the block through the section layout and rewrite it in place.
 */
#include "pack/binding.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "pack/archive.h"
#include "pack/format.h"
#include "pack/pe_layout.h"

namespace binding {

// After the marker come the kind at 0, a zero word at 4, the payload's offset at 8 and its size at
// 16, and the first identity at 24. A larger block adds a count of later volumes at kBlockSize,
// and their 32-byte identities from BlockSizeFor(1).
bool Parse(const unsigned char* block, size_t size, Binding& binding) {
  if (size < kBlockSize || !std::equal(kMarker.begin(), kMarker.end(), block)) return false;
  const unsigned char* at = block + kMarker.size();
  binding.kind = static_cast<BindingKind>(format::ReadLittleEndian<uint32_t>(at));
  binding.payloadOffset = format::ReadLittleEndian<int64_t>(at + 8);
  binding.payloadSize = format::ReadLittleEndian<int64_t>(at + 16);
  std::copy_n(at + 24, binding.identity.size(), binding.identity.begin());
  binding.laterVolumes.clear();
  if (size < BlockSizeFor(1)) return true;  // a block from before volumes
  const uint32_t later = format::ReadLittleEndian<uint32_t>(block + kBlockSize);
  // The count must fit the block: with later 2, the 64 bytes from BlockSizeFor(1) must lie within
  // size.
  if (later >= kMaxVolumes || size < BlockSizeFor(later + 1)) return false;
  for (const unsigned char* identity = block + BlockSizeFor(1); binding.laterVolumes.size() < later;
       identity += 32) {
    std::copy_n(identity, 32, binding.laterVolumes.emplace_back().begin());
  }
  return true;
}

// Mirrors Parse. Without later volumes, kBlockSize bytes suffice. It returns false, leaving the
// block untouched, when the later identities do not fit.
bool Write(const Binding& binding, unsigned char* block, size_t size) {
  const size_t later = binding.laterVolumes.size();
  if (size < (later == 0 ? kBlockSize : BlockSizeFor(later + 1)) || later >= kMaxVolumes) return false;
  std::copy(kMarker.begin(), kMarker.end(), block);
  unsigned char* at = block + kMarker.size();
  format::WriteLittleEndian(static_cast<uint32_t>(binding.kind), at);
  format::WriteLittleEndian(uint32_t{0}, at + 4);
  format::WriteLittleEndian(binding.payloadOffset, at + 8);
  format::WriteLittleEndian(binding.payloadSize, at + 16);
  std::copy(binding.identity.begin(), binding.identity.end(), at + 24);
  if (size < BlockSizeFor(1)) return true;
  format::WriteLittleEndian(static_cast<uint32_t>(later), block + kBlockSize);
  format::WriteLittleEndian(uint32_t{0}, block + kBlockSize + 4);
  unsigned char* identity = block + BlockSizeFor(1);
  for (const Sha256Digest& volume : binding.laterVolumes) identity = std::copy(volume.begin(), volume.end(), identity);
  return true;
}

}  // namespace binding

namespace {

// Where the binding block lies in the program's file, and the room it has.
struct BlockPlace {
  size_t offset, size;
};
BlockPlace FindBlock(const PeLayout& layout, const std::string& file) {
  const PeSection* section = layout.Find(binding::kSectionName);
  // The section's bytes in the file are padded beyond what the program
  // reads; its size in memory is what it reads.
  const size_t size = section ? std::min(section->rawSize, section->virtualSize) : 0;
  // A missing section gives size zero, so the first test throws before section is dereferenced.
  if (size < binding::kBlockSize || size_t{section->rawOffset} + section->rawSize > file.size()) {
    throw BindError("not a Setup.exe: it has no section " + std::string(binding::kSectionName));
  }
  return {section->rawOffset, size};
}

Sha256Digest IdentityOf(ReadStream& data) {
  const std::optional<Sha256Digest> identity = ReadIdentity(data);
  // A binding needs an identity, which only a data file with checksums has.
  if (!identity) throw BindError("the data file carries no checksums, or is not a data file");
  return *identity;
}

}  // namespace

std::string UninstallerProgram(ReadStream& setup) {
  // The headers first, then the sections they describe.
  std::string program(static_cast<size_t>(std::min<int64_t>(setup.Size(), 4096)), '\0');
  setup.Seek(0);
  setup.ReadExact(program.data(), program.size());
  PeLayout layout;
  if (const std::string wrong = ReadPeLayout(program, layout); !wrong.empty()) throw BindError(wrong);
  if (static_cast<int64_t>(layout.ImageEnd()) > setup.Size()) throw BindError("not a Windows program: cut short");
  // Whatever lay after the sections, an inside payload or a signature, is left out.
  program.resize(layout.ImageEnd());
  setup.Seek(0);
  setup.ReadExact(program.data(), program.size());
  const auto [blockOffset, blockSize] = FindBlock(layout, program);
  auto* block = reinterpret_cast<unsigned char*>(program.data()) + blockOffset;
  // The block is cleared across its whole room before it is written, so nothing of a bound
  // program's volume list survives.
  std::fill_n(block, blockSize, 0);
  binding::Write(Binding{BindingKind::Uninstaller}, block, blockSize);
  // The signature lay after the sections: its directory entry goes too.
  std::fill_n(program.begin() + static_cast<std::ptrdiff_t>(layout.directories + 8 * pe_directory::kCertificates), 8,
              '\0');
  return program;
}

std::string BoundProgram(std::string setup, const std::vector<ReadStream*>& volumes, BindingKind kind) {
  PeLayout layout;
  if (const std::string wrong = ReadPeLayout(setup, layout); !wrong.empty()) throw BindError(wrong);
  const auto [blockOffset, blockSize] = FindBlock(layout, setup);
  auto* block = reinterpret_cast<unsigned char*>(setup.data()) + blockOffset;
  Binding binding;
  if (!binding::Parse(block, blockSize, binding)) {
    throw BindError("not a Setup.exe: its binding block has no marker");
  }
  if (binding.kind != BindingKind::None) throw BindError("this Setup.exe is bound already");
  if (layout.certificateTableSize != 0) throw BindError("this Setup.exe is signed: bind it first, then sign it");
  // An inside payload goes right after the sections, so nothing may lie there already.
  if (layout.ImageEnd() != setup.size()) throw BindError("this Setup.exe carries data after its sections");

  if (volumes.empty() || (kind == BindingKind::Inside && volumes.size() > 1)) {
    throw BindError("one file carries one data file: bind the installer to its volumes instead");
  }
  if (volumes.size() > binding::kMaxVolumes) {
    throw BindError("an installer installs at most " + std::to_string(binding::kMaxVolumes) + " data files");
  }

  binding.kind = kind;
  if (kind == BindingKind::Inside) {
    // After the sections, on an 8-byte boundary as the signature that
    // follows wants it.
    setup.resize((setup.size() + 7) / 8 * 8, '\0');
    binding.payloadOffset = static_cast<int64_t>(setup.size());
    binding.payloadSize = volumes.front()->Size();
    if (binding.payloadOffset + binding.payloadSize > format::kMaxFileSize) {
      throw BindError(
          "the installer would reach 2 GiB, the data file format's limit; bound to its data files instead, it has "
          "no such limit");
    }
    // resize may have moved the string's buffer, so the pointer into it is taken again.
    block = reinterpret_cast<unsigned char*>(setup.data()) + blockOffset;
  }
  binding.identity = IdentityOf(*volumes.front());
  // The volumes keep their order: the first in identity, the rest in laterVolumes.
  for (size_t i = 1; i < volumes.size(); ++i) binding.laterVolumes.push_back(IdentityOf(*volumes[i]));
  // Write fails only when the block has no room for the later identities.
  if (!binding::Write(binding, block, blockSize)) {
    throw BindError("this Setup.exe installs one data file only; a newer one installs several");
  }
  return setup;
}
