#include "zip_writer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <vector>

#include "host_names.h"
#include "pack/format.h"
#include "platform/failure.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kChunk = 1 << 20;
// 1980-01-01 00:00, the earliest a zip file can say.
constexpr uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;
constexpr uint16_t kUtf8Names = 1 << 11;
// Where a local header holds the entry's CRC-32.
constexpr uint64_t kLocalHeaderCrc = 14;

// Eight bytes a step, through eight tables ("slicing by 8"): a zip of an
// installer's data files is gigabytes, and the byte-wise loop ran at a
// third of this speed.
uint32_t Crc32(uint32_t crc, const char* bytes, size_t count) {
  static const std::array<std::array<uint32_t, 256>, 8> tables = [] {
    std::array<std::array<uint32_t, 256>, 8> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[0][i] = c;
    }
    for (size_t n = 1; n < 8; ++n) {
      for (uint32_t i = 0; i < 256; ++i) t[n][i] = t[0][t[n - 1][i] & 0xFF] ^ (t[n - 1][i] >> 8);
    }
    return t;
  }();
  const auto* b = reinterpret_cast<const unsigned char*>(bytes);
  crc = ~crc;
  for (; count >= 8; b += 8, count -= 8) {
    const uint32_t low = crc ^ (b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24);
    crc = tables[7][low & 0xFF] ^ tables[6][low >> 8 & 0xFF] ^ tables[5][low >> 16 & 0xFF] ^ tables[4][low >> 24] ^
          tables[3][b[4]] ^ tables[2][b[5]] ^ tables[1][b[6]] ^ tables[0][b[7]];
  }
  for (; count > 0; ++b, --count) crc = tables[0][(crc ^ *b) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

class Out {
 public:
  explicit Out(std::ofstream& file) : file_(file) {}
  template <typename Int>
  void Number(Int value) {
    unsigned char little[sizeof(Int)];
    format::WriteLittleEndian(value, little);
    Bytes(reinterpret_cast<const char*>(little), sizeof little);
  }
  void Bytes(const char* bytes, size_t count) {
    file_.write(bytes, static_cast<std::streamsize>(count));
    written_ += count;
  }
  uint64_t Written() const { return written_; }
  // Rewrites a field already written, at `at` from the start.
  void Patch(uint64_t at, uint32_t value) {
    unsigned char little[4];
    format::WriteLittleEndian(value, little);
    file_.seekp(static_cast<std::streamoff>(at));
    file_.write(reinterpret_cast<const char*>(little), sizeof little);
    file_.seekp(static_cast<std::streamoff>(written_));
  }

 private:
  std::ofstream& file_;
  uint64_t written_ = 0;
};

struct Entry {
  std::string name;  // UTF-8, '/' between folders; folders end with '/'
  fs::path path;
  uint32_t crc = 0;
  uint32_t size = 0;
  uint64_t offset = 0;
};

// A zip file's fields are 32-bit; past 4 GiB (an installer's data files
// can take more) the offset goes into a Zip64 extra field, and the end
// into Zip64 records, which unzip and Windows' Explorer read.
constexpr uint32_t kZip64Mark = UINT32_MAX;
bool NeedsZip64(uint64_t offset) { return offset >= kZip64Mark; }

// The fields a local and a central header share, from the version needed
// on; `extra` is the length of the extra field that follows the name.
void CommonHeader(Out& out, const Entry& entry, uint16_t extra) {
  out.Number(static_cast<uint16_t>(extra ? 45 : 20));  // version needed: 4.5 for Zip64, else 2.0
  out.Number(kUtf8Names);
  out.Number(uint16_t{0});  // stored
  out.Number(uint16_t{0});  // time
  out.Number(kDosDate);
  out.Number(entry.crc);
  out.Number(entry.size);
  out.Number(entry.size);
  out.Number(static_cast<uint16_t>(entry.name.size()));
  out.Number(extra);
}

}  // namespace

void ZipFolder(const fs::path& folder, const fs::path& zip) {
  const std::string root = Printable(folder.filename());
  std::vector<Entry> entries{{root + "/", {}}};
  for (const fs::directory_entry& item : fs::recursive_directory_iterator(folder)) {
    std::string name = root + "/" + Printable(fs::relative(item.path(), folder));
    std::replace(name.begin(), name.end(), '\\', '/');
    entries.push_back({item.is_directory() ? name + "/" : name, item.is_directory() ? fs::path() : item.path()});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });

  std::ofstream file(zip, std::ios::binary | std::ios::trunc);
  Out out(file);
  std::string chunk(kChunk, '\0');
  for (Entry& entry : entries) {
    if (!entry.path.empty()) {
      const uint64_t size = fs::file_size(entry.path);
      if (size >= kZip64Mark) throw Failure("a file of 4 GiB or more to zip: " + Printable(entry.path));
      entry.size = static_cast<uint32_t>(size);
    }
    entry.offset = out.Written();
    out.Number(uint32_t{0x04034B50});
    CommonHeader(out, entry, 0);
    out.Bytes(entry.name.data(), entry.name.size());
    if (entry.path.empty()) continue;
    // One pass over the file: its checksum goes into the header, written
    // before its bytes, once they are copied.
    std::ifstream in(entry.path, std::ios::binary);
    uint64_t copied = 0;
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
      const auto got = static_cast<size_t>(in.gcount());
      entry.crc = Crc32(entry.crc, chunk.data(), got);
      out.Bytes(chunk.data(), got);
      copied += got;
    }
    if (!in.eof() || copied != entry.size) throw Failure("cannot read " + Printable(entry.path));
    out.Patch(entry.offset + kLocalHeaderCrc, entry.crc);
  }
  const uint64_t directory = out.Written();
  for (const Entry& entry : entries) {
    const bool zip64 = NeedsZip64(entry.offset);
    out.Number(uint32_t{0x02014B50});
    out.Number(static_cast<uint16_t>(zip64 ? 0x032D : 0x031E));  // made by: Unix, 3.0 or 4.5, so that the attributes count
    CommonHeader(out, entry, zip64 ? 12 : 0);
    out.Number(uint16_t{0});  // comment
    out.Number(uint16_t{0});  // disk
    out.Number(uint16_t{0});  // internal attributes
    out.Number(uint32_t{(entry.path.empty() ? 040755u : 0100644u) << 16});
    out.Number(zip64 ? kZip64Mark : static_cast<uint32_t>(entry.offset));
    out.Bytes(entry.name.data(), entry.name.size());
    if (zip64) {
      out.Number(uint16_t{0x0001});  // the Zip64 extra field, holding the offset alone
      out.Number(uint16_t{8});
      out.Number(entry.offset);
    }
  }
  const uint64_t end = out.Written();
  const bool zip64 = NeedsZip64(end) || entries.size() >= UINT16_MAX;
  if (zip64) {
    out.Number(uint32_t{0x06064B50});  // the Zip64 end of central directory record
    out.Number(uint64_t{44});          // its size after this field
    out.Number(uint16_t{0x032D});
    out.Number(uint16_t{45});
    out.Number(uint32_t{0});  // this disk
    out.Number(uint32_t{0});  // the directory's disk
    out.Number(uint64_t{entries.size()});
    out.Number(uint64_t{entries.size()});
    out.Number(end - directory);
    out.Number(directory);
    out.Number(uint32_t{0x07064B50});  // its locator
    out.Number(uint32_t{0});
    out.Number(end);
    out.Number(uint32_t{1});  // disks in all
  }
  const auto entryCount = static_cast<uint16_t>(zip64 ? UINT16_MAX : entries.size());
  out.Number(uint32_t{0x06054B50});
  out.Number(uint16_t{0});
  out.Number(uint16_t{0});
  out.Number(entryCount);
  out.Number(entryCount);
  out.Number(zip64 ? kZip64Mark : static_cast<uint32_t>(end - directory));
  out.Number(zip64 ? kZip64Mark : static_cast<uint32_t>(directory));
  out.Number(uint16_t{0});
  file.close();
  if (!file) throw Failure("cannot write " + Printable(zip));
}
