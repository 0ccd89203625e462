/*
 * Reads and rewrites the resource tree of a 64-bit PE image held in memory. ReadResources walks
 * the three directory levels of .rsrc (type, id, language) into a flat list. ReplaceResources lays
 * out a new tree with BuildRsrc at the section's own address and cuts the file at the section's
 * start. It then appends the new section and, when .reloc follows, the relocations moved behind
 * it, and patches the section headers, data directories, image and data sizes, and checksum. Bytes
 * checks the bounds of every read and throws ResourceError; Put writes unchecked, so its offsets
 * must already lie inside the string.
 */
#include "pe_resources.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "pack/format.h"
#include "pack/pe_layout.h"

namespace {

// Reads little-endian integers from a file it holds by reference, so the string must outlive it.
class Bytes {
 public:
  explicit Bytes(const std::string& file) : file_(file) {}
  template <typename Int>
  Int At(size_t at) const {
    // Rejects reads that pass the end, and offsets so large that adding the width wraps around.
    if (at + sizeof(Int) > file_.size() || at + sizeof(Int) < at)
      throw ResourceError("not a Windows program: cut short");
    return format::ReadLittleEndian<Int>(reinterpret_cast<const unsigned char*>(file_.data()) + at);
  }

 private:
  const std::string& file_;
};

template <typename Int>
void Put(std::string& file, size_t at, Int value) {
  format::WriteLittleEndian(value, reinterpret_cast<unsigned char*>(file.data()) + at);
}

// Rounds up to a multiple of alignment, which must not be zero: Align(0x1234, 0x200) is 0x1400.
uint32_t Align(uint32_t value, uint32_t alignment) { return (value + alignment - 1) / alignment * alignment; }

PeLayout ReadPe(const std::string& file) {
  PeLayout layout;
  if (const std::string wrong = ReadPeLayout(file, layout); !wrong.empty()) throw ResourceError(wrong);
  if (!layout.plus) throw ResourceError("not a 64-bit Windows program");
  return layout;
}

const PeSection& RsrcOf(const PeLayout& pe) {
  const PeSection* rsrc = pe.Find(".rsrc");
  if (!rsrc) throw ResourceError("the program has no resources");
  return *rsrc;
}

// Reads one directory at offset from the section's start; level 0 holds types, 1 ids, 2 languages.
// Each 8-byte entry after the 16-byte header carries an id in its low 16 bits and a target. With
// the high bit set, the target is the offset of a deeper directory; otherwise it is the offset of
// a 16-byte data entry, allowed only at level 2. path is taken by value, so each branch fills its
// own copy.
void ReadDirectory(const std::string& file, const PeSection& rsrc, uint32_t offset, int level, Resource path,
                   std::vector<Resource>& out) {
  const Bytes bytes(file);
  const size_t base = rsrc.rawOffset;
  // Since a level past 2 throws, the recursion never goes more than three directories deep, even
  // in a tree whose entries point back at each other.
  if (offset >= rsrc.rawSize || level > 2) throw ResourceError("the program's resources are malformed");
  const uint16_t named = bytes.At<uint16_t>(base + offset + 12);
  const uint16_t numbered = bytes.At<uint16_t>(base + offset + 14);
  if (named > 0) throw ResourceError("the program has named resources, which this packer does not write");
  for (uint16_t i = 0; i < numbered; ++i) {
    const size_t entry = base + offset + 16 + 8 * size_t{i};
    const auto id = static_cast<uint16_t>(bytes.At<uint32_t>(entry));
    const uint32_t target = bytes.At<uint32_t>(entry + 4);
    (level == 0 ? path.type : level == 1 ? path.id : path.language) = id;
    if (target & 0x80000000u) {
      ReadDirectory(file, rsrc, target & 0x7FFFFFFFu, level + 1, path, out);
      continue;
    }
    if (level != 2) throw ResourceError("the program's resources are malformed");
    const uint32_t rva = bytes.At<uint32_t>(base + target), size = bytes.At<uint32_t>(base + target + 4);
    // The data entry gives an address in memory: with the section at 0x5000 in memory and 0x3000
    // in the file, data at 0x5100 is read from file offset 0x3100.
    const size_t at = size_t{rsrc.rawOffset} + (rva - rsrc.virtualAddress);
    if (rva < rsrc.virtualAddress || at + size > file.size())
      throw ResourceError("the program's resources are malformed");
    path.data = file.substr(at, size);
    out.push_back(path);
  }
}

// The .rsrc section for these resources, sorted by type, id and language,
// to lie at `rva`: the three levels of directories, then the data entries,
// then the data, each on an 8-byte boundary.
std::string BuildRsrc(std::vector<Resource> resources, uint32_t rva) {
  std::sort(resources.begin(), resources.end(), [](const Resource& a, const Resource& b) {
    return std::tie(a.type, a.id, a.language) < std::tie(b.type, b.id, b.language);
  });
  // The maps keep the same order as the sort, so walking the tree visits the resources in their
  // sorted index order.
  std::map<uint16_t, std::map<uint16_t, std::vector<size_t>>> tree;  // type -> id -> resources
  for (size_t i = 0; i < resources.size(); ++i) tree[resources[i].type][resources[i].id].push_back(i);

  const auto directorySize = [](size_t entries) { return 16 + 8 * entries; };
  // Each directory takes a 16-byte header plus 8 bytes per entry. Two ids of one type, one
  // language each, take 24 + 32 + 24 + 24 = 104 bytes; the 16-byte data entries then start at 104
  // and the data at 136.
  size_t size = directorySize(tree.size());
  for (const auto& [type, ids] : tree) {
    size += directorySize(ids.size());
    for (const auto& [id, languages] : ids) size += directorySize(languages.size());
  }
  const size_t dataEntries = size;
  size_t dataAt = dataEntries + 16 * resources.size();
  std::vector<size_t> dataOffsets;
  for (const Resource& resource : resources) {
    // Each resource's data starts on the next multiple of 8: after 5 bytes at 136, the next begins
    // at 144.
    dataAt = (dataAt + 7) / 8 * 8;
    dataOffsets.push_back(dataAt);
    dataAt += resource.data.size();
  }
  std::string rsrc(dataAt, '\0');

  // Directories follow the root in walking order: a type's id directory, then the language
  // directories of its ids, before the next type's.
  size_t next = directorySize(tree.size());  // where the next directory goes
  // Only the count of numbered entries is set; the other header fields stay zero.
  const auto directory = [&](size_t at, size_t entries) { Put(rsrc, at + 14, static_cast<uint16_t>(entries)); };
  const auto entry = [&](size_t directoryAt, size_t index, uint16_t id, uint32_t target) {
    Put(rsrc, directoryAt + 16 + 8 * index, uint32_t{id});
    Put(rsrc, directoryAt + 16 + 8 * index + 4, target);
  };
  directory(0, tree.size());
  size_t typeIndex = 0;
  for (const auto& [type, ids] : tree) {
    const size_t idsAt = next;
    next += directorySize(ids.size());
    // Entries that point at directories carry the high bit; those that point at data entries do
    // not. Both are offsets from the section's start, while a data entry holds its data's address
    // in memory.
    entry(0, typeIndex++, type, 0x80000000u | static_cast<uint32_t>(idsAt));
    directory(idsAt, ids.size());
    size_t idIndex = 0;
    for (const auto& [id, languages] : ids) {
      const size_t languagesAt = next;
      next += directorySize(languages.size());
      entry(idsAt, idIndex++, id, 0x80000000u | static_cast<uint32_t>(languagesAt));
      directory(languagesAt, languages.size());
      for (size_t l = 0; l < languages.size(); ++l) {
        const size_t r = languages[l];
        const size_t dataEntry = dataEntries + 16 * r;
        entry(languagesAt, l, resources[r].language, static_cast<uint32_t>(dataEntry));
        Put(rsrc, dataEntry, static_cast<uint32_t>(rva + dataOffsets[r]));
        Put(rsrc, dataEntry + 4, static_cast<uint32_t>(resources[r].data.size()));
        std::copy(resources[r].data.begin(), resources[r].data.end(), rsrc.begin() + static_cast<long>(dataOffsets[r]));
      }
    }
  }
  return rsrc;
}

// The PE checksum: 16-bit words summed with their carries, the checksum
// field itself left out, plus the file's length.
uint32_t PeChecksum(const std::string& file, size_t checksumAt) {
  // Folding the carry after each word keeps the sum small: 0xFFFF + 0xFFFF = 0x1FFFE folds to
  // 0xFFFF.
  uint64_t sum = 0;
  for (size_t i = 0; i < file.size(); i += 2) {
    // Skips both words of the 4-byte checksum field, so its old value never counts.
    if (i == checksumAt || i == checksumAt + 2) continue;
    const auto low = static_cast<unsigned char>(file[i]);
    // An odd final byte is summed with a zero high byte.
    const auto high = i + 1 < file.size() ? static_cast<unsigned char>(file[i + 1]) : 0u;
    sum += low | high << 8;
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<uint32_t>(sum + file.size());
}

}  // namespace

std::vector<Resource> ReadResources(const std::string& program) {
  const PeLayout pe = ReadPe(program);
  std::vector<Resource> resources;
  ReadDirectory(program, RsrcOf(pe), 0, 0, Resource{}, resources);
  return resources;
}

std::string ReplaceResources(const std::string& program, const std::vector<Resource>& resources) {
  const PeLayout pe = ReadPe(program);
  const Bytes bytes(program);
  const PeSection& rsrc = RsrcOf(pe);
  // RsrcOf returns a reference into pe.sections, so the pointer difference is its index.
  const size_t rsrcIndex = static_cast<size_t>(&rsrc - pe.sections.data());
  // .rsrc may be last, or second to last with .reloc after it; only then can it grow without
  // moving any other section.
  const bool relocAfter = rsrcIndex + 2 == pe.sections.size() && pe.sections.back().name == ".reloc";
  if (rsrcIndex + 1 != pe.sections.size() && !relocAfter) {
    throw ResourceError("the program's .rsrc section is not its last: its resources cannot grow");
  }
  const PeSection& last = pe.sections.back();
  // The file must end exactly at the last section's raw data and carry no certificate table,
  // because the rewrite keeps nothing past the sections it writes.
  if (size_t{last.rawOffset} + last.rawSize != program.size() || pe.certificateTableSize != 0) {
    throw ResourceError("the program carries data after its sections (a signature or a payload): brand it first");
  }
  // Offsets in the PE32+ optional header: SizeOfInitializedData at 8, SectionAlignment at 32,
  // FileAlignment at 36, SizeOfImage at 56, CheckSum at 64.
  const uint32_t fileAlignment = bytes.At<uint32_t>(pe.optional + 36);
  const uint32_t sectionAlignment = bytes.At<uint32_t>(pe.optional + 32);

  const std::string built = BuildRsrc(resources, rsrc.virtualAddress);
  const auto rawSize = Align(static_cast<uint32_t>(built.size()), fileAlignment);
  std::string file = program.substr(0, rsrc.rawOffset) + built;
  file.resize(size_t{rsrc.rawOffset} + rawSize, '\0');
  // In the section header, VirtualSize (at 8) takes the exact size and SizeOfRawData (at 16) the
  // aligned one. The resource directory's address stays the same; only its size at +4 changes.
  Put(file, rsrc.header + 8, static_cast<uint32_t>(built.size()));
  Put(file, rsrc.header + 16, rawSize);
  Put(file, pe.directories + 8 * pe_directory::kResources + 4, static_cast<uint32_t>(built.size()));
  uint32_t imageEnd = rsrc.virtualAddress + static_cast<uint32_t>(built.size());
  if (relocAfter) {
    // Relocations name places in the other sections; nothing names a place
    // in them but their data directory, so they may move as a whole.
    const uint32_t relocAddress = Align(imageEnd, sectionAlignment);
    const auto directoryAt = pe.directories + 8 * pe_directory::kRelocations;
    // The relocation directory keeps its offset within the moved section: at 0x9010 in a section
    // moved from 0x9000 to 0xB000, it becomes 0xB010.
    Put(file, directoryAt, bytes.At<uint32_t>(directoryAt) - last.virtualAddress + relocAddress);
    Put(file, last.header + 12, relocAddress);
    // PointerToRawData becomes the file's current end, right behind the new .rsrc's aligned raw
    // data.
    Put(file, last.header + 20, static_cast<uint32_t>(file.size()));
    file += program.substr(last.rawOffset, last.rawSize);
    imageEnd = relocAddress + last.virtualSize;
  }
  Put(file, pe.optional + 56, Align(imageEnd, sectionAlignment));
  // Only .rsrc changes its raw size, so the difference, which may be negative, adjusts
  // SizeOfInitializedData; the cast back wraps modulo 2^32.
  const int64_t grown = int64_t{rawSize} - rsrc.rawSize;
  Put(file, pe.optional + 8, static_cast<uint32_t>(bytes.At<uint32_t>(pe.optional + 8) + grown));
  // The field is zeroed before summing, and PeChecksum skips it as well.
  Put(file, pe.optional + 64, uint32_t{0});
  Put(file, pe.optional + 64, PeChecksum(file, pe.optional + 64));
  return file;
}
