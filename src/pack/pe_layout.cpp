/*
 * Reads a Windows program's headers into a PeLayout: the optional header and data directories,
 * whether the program is PE32+, the certificate table's size and each section's header fields.
 * Every read goes through At, which gives none past the end, so a file cut short ends in an error
 * text.
 */
#include "pack/pe_layout.h"

#include <algorithm>
#include <optional>

#include "pack/format.h"

namespace {

template <typename Int>
std::optional<Int> At(const std::string& file, size_t at) {
  // The second test catches `at + sizeof(Int)` wrapping around when `at` comes from a huge offset
  // in the file.
  if (at + sizeof(Int) > file.size() || at + sizeof(Int) < at) return std::nullopt;
  return format::ReadLittleEndian<Int>(reinterpret_cast<const unsigned char*>(file.data()) + at);
}

}  // namespace

size_t PeLayout::ImageEnd() const {
  size_t end = 0;
  // The sum is widened first so that two 32-bit fields cannot wrap: rawOffset 0x400 with rawSize
  // 0x200 ends at 0x600, and no sections give 0.
  for (const PeSection& section : sections) end = std::max<size_t>(end, size_t{section.rawOffset} + section.rawSize);
  return end;
}

const PeSection* PeLayout::Find(const std::string& name) const {
  const auto found = std::find_if(sections.begin(), sections.end(), [&](const PeSection& s) { return s.name == name; });
  return found == sections.end() ? nullptr : &*found;
}

std::string ReadPeLayout(const std::string& file, PeLayout& layout) {
  if (file.size() < 0x40 || file[0] != 'M' || file[1] != 'Z') return "not a Windows program";
  // The size check above guarantees these four bytes, so this read needs no test.
  const size_t pe = *At<uint32_t>(file, 0x3C);
  if (At<uint32_t>(file, pe) != 0x4550u) return "not a Windows program: no PE header";
  const auto count = At<uint16_t>(file, pe + 6);
  const auto optionalSize = At<uint16_t>(file, pe + 20);
  layout.optional = pe + 24;
  const auto magic = At<uint16_t>(file, layout.optional);
  if (!count || !optionalSize || !magic) return "not a Windows program: cut short";
  // PE32+ keeps its data directories at 112, PE32 at 96.
  layout.plus = *magic == 0x20B;
  layout.directories = layout.optional + (layout.plus ? 112 : 96);
  // Each directory is 8 bytes, address then size, so +4 picks the certificate table's size.
  const auto certificates = At<uint32_t>(file, layout.directories + 8 * pe_directory::kCertificates + 4);
  if (!certificates) return "not a Windows program: cut short";
  layout.certificateTableSize = *certificates;
  layout.sections.clear();
  size_t header = layout.optional + *optionalSize;
  // Section headers are 40 bytes each and follow the optional header. A name shorter than 8 bytes
  // is cut at its first zero.
  for (uint16_t i = 0; i < *count; ++i, header += 40) {
    const auto virtualSize = At<uint32_t>(file, header + 8), virtualAddress = At<uint32_t>(file, header + 12);
    const auto rawSize = At<uint32_t>(file, header + 16), rawOffset = At<uint32_t>(file, header + 20);
    if (!virtualSize || !virtualAddress || !rawSize || !rawOffset) return "not a Windows program: cut short";
    std::string name = file.substr(header, 8);
    name.erase(std::find(name.begin(), name.end(), '\0'), name.end());
    layout.sections.push_back({header, name, *virtualSize, *virtualAddress, *rawSize, *rawOffset});
  }
  return "";
}
