#include "pack/archive_writer.h"

#include <sstream>

#include "pack/format.h"
#include "platform/cp1251.h"

ArchiveWriter::ArchiveWriter(std::ostream& out) : out_(out) {}

void ArchiveWriter::WriteHeaderOnce() {
  if (written_ > 0) return;
  char header[format::kHeaderSize] = {};
  std::copy(format::kSignature.begin(), format::kSignature.end(), header);
  out_.write(header, sizeof header);
  written_ = sizeof header;
  Check(out_.good(), "cannot write the header");
}

void ArchiveWriter::Check(bool ok, const std::string& what) const {
  if (!ok) throw PackError(what);
}

void ArchiveWriter::Add(const std::string& name, std::istream& content, bool scramble,
                        const std::function<void(size_t)>& onChunk) {
  const auto stored = cp1251::FromUtf8(name);
  Check(stored.has_value(), "name not representable in code page 1251: " + name);
  Check(stored->size() <= format::kMaxNameLength, "name longer than 255 bytes: " + name);
  WriteHeaderOnce();
  const int64_t offset = written_;
  std::string buffer(1 << 20, '\0');
  while (content) {
    content.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const auto got = static_cast<size_t>(content.gcount());
    if (got == 0) break;
    Check(written_ + static_cast<int64_t>(got) <= format::kMaxFileSize, "the data file would reach 2 GiB");
    if (scramble) format::Scramble(buffer.data(), got);
    out_.write(buffer.data(), static_cast<std::streamsize>(got));
    Check(out_.good(), "write error");
    written_ += static_cast<int64_t>(got);
    if (onChunk) onChunk(got);
  }
  Check(content.eof() && !content.bad(), "cannot read the content of " + name);
  entries_.push_back({*stored, static_cast<int32_t>(written_ - offset), static_cast<int32_t>(offset), scramble});
}

void ArchiveWriter::Add(const std::string& name, std::string_view content, bool scramble) {
  std::istringstream stream{std::string(content)};
  Add(name, stream, scramble);
}

void ArchiveWriter::Finish() {
  // A data file without entries is an empty file: a header would demand at
  // least one directory entry.
  if (entries_.empty()) return;
  const int64_t directoryOffset = written_;
  for (const Entry& entry : entries_) {
    unsigned char fixed[format::kEntryFixedSize - 1];
    format::WriteLittleEndian(entry.size, fixed);
    format::WriteLittleEndian(entry.offset, fixed + 4);
    fixed[8] = entry.scrambled ? format::kScrambledFlag : 0;
    out_.put(static_cast<char>(entry.name.size()));
    out_.write(entry.name.data(), static_cast<std::streamsize>(entry.name.size()));
    out_.write(reinterpret_cast<const char*>(fixed), sizeof fixed);
    written_ += static_cast<int64_t>(format::kEntryFixedSize + entry.name.size());
  }
  Check(written_ <= format::kMaxFileSize, "the data file would reach 2 GiB");
  unsigned char offset[sizeof(int64_t)];
  format::WriteLittleEndian(directoryOffset, offset);
  out_.seekp(format::kSignature.size() + format::kReservedSize);
  out_.write(reinterpret_cast<const char*>(offset), sizeof offset);
  out_.flush();
  Check(out_.good(), "write error");
}

std::string BuildArchive(const std::vector<MemoryEntry>& entries) {
  std::ostringstream out;
  ArchiveWriter writer(out);
  for (const MemoryEntry& entry : entries) writer.Add(entry.name, entry.content, entry.scrambled);
  writer.Finish();
  return out.str();
}
