/*
 * Writes a data file in one pass: the header goes out with the first entry, then each entry's
 * content, either directly or, when compressed, through a BlockCompressor whose packed output
 * comes back through Write. Finish appends the block table, the checksum block and the directory,
 * in that order. It then seeks back to patch the directory's position into the header, so the
 * stream must be seekable and Finish must come last. Each entry's offset and size count in the
 * content position.
 */
#include "pack/archive_writer.h"

#include <sstream>

#include "pack/block_compressor.h"
#include "pack/checksums.h"
#include "pack/format.h"
#include "platform/cp1251.h"

// The compressor's packed blocks go straight to Write, so they land after the header that Add
// writes before storing anything.
ArchiveWriter::ArchiveWriter(std::ostream& out, Checksums checksums, Compression compression)
    : out_(out), checksums_(checksums) {
  if (!compression.enabled) return;
  // Checksums are what finds a block that decodes to other bytes.
  Check(checksums == Checksums::Yes, "a compressed data file carries checksums");
  Check(compression.blockSize > 0 && compression.blockSize <= format::kMaxBlockSize, "no block size of the format");
  compressor_ = std::make_unique<BlockCompressor>([this](std::string_view packed) { Write(packed); },
                                                  compression.threads, compression.blockSize);
}

// Defined here, where BlockCompressor is a complete type, so that the unique_ptr member can
// destroy it.
ArchiveWriter::~ArchiveWriter() = default;

void ArchiveWriter::WriteHeaderOnce() {
  // written_ counts the header, so it is non-zero once the header is out.
  if (written_ > 0) return;
  // Zero-filled: the directory offset stays zero until Finish patches it.
  char header[format::kHeaderSize] = {};
  const auto& signature = compressor_ ? format::kCompressedSignature : format::kSignature;
  std::copy(signature.begin(), signature.end(), header);
  if (checksums_ == Checksums::Yes) {
    std::copy(format::kChecksumsMark.begin(), format::kChecksumsMark.end(), header + format::kSignature.size());
  }
  out_.write(header, sizeof header);
  written_ = sizeof header;
  Check(out_.good(), "cannot write the header");
}

void ArchiveWriter::Write(std::string_view bytes) {
  out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  written_ += static_cast<int64_t>(bytes.size());
}

void ArchiveWriter::Store(std::string_view bytes) {
  if (compressor_) {
    compressor_->Add(bytes);
  } else {
    Write(bytes);
  }
  stored_ += static_cast<int64_t>(bytes.size());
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
  const int64_t offset = ContentPosition();
  Sha256 hash;
  std::string buffer(1 << 20, '\0');
  while (content) {
    content.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const auto got = static_cast<size_t>(content.gcount());
    if (got == 0) break;
    // Offsets and sizes are stored as int32, so content may not pass the format's limit.
    Check(ContentPosition() + static_cast<int64_t>(got) <= format::kMaxFileSize, "the data file would reach 2 GiB");
    // The digest covers the content before scrambling, as the reader checks it after descrambling.
    if (checksums_ == Checksums::Yes) hash.Update(buffer.data(), got);
    if (scramble) format::Scramble(buffer.data(), got);
    Store(std::string_view(buffer.data(), got));
    Check(out_.good(), "write error");
    if (onChunk) onChunk(got);
  }
  // The loop ends on a zero-byte or failed read; only end-of-file without a hard error means the
  // whole content was taken.
  Check(content.eof() && !content.bad(), "cannot read the content of " + name);
  // The size is how far the content position moved. In a compressed file that position is stored_,
  // because written_ lags while the compressor holds bytes.
  entries_.push_back(
      {*stored, static_cast<int32_t>(ContentPosition() - offset), static_cast<int32_t>(offset), scramble, hash.Final()});
}

void ArchiveWriter::Add(const std::string& name, std::string_view content, bool scramble) {
  std::istringstream stream{std::string(content)};
  Add(name, stream, scramble);
}

void ArchiveWriter::EndBlock() {
  if (compressor_) compressor_->EndBlock();
}

void ArchiveWriter::Finish() {
  // A data file without entries is an empty file: a header would demand at
  // least one directory entry.
  if (entries_.empty()) return;
  if (compressor_) Write(BlockTableBytes(compressor_->Finish()));
  Sha256 identity;
  if (checksums_ == Checksums::Yes) {
    std::vector<ChecksumRecord> records;
    for (const Entry& entry : entries_) records.push_back({entry.name, entry.size, entry.digest});
    const std::string block = ChecksumBlockBytes(records);
    identity.Update(block);
    Write(block);
  }
  // The directory starts right after the checksum block, which follows the block table: the reader
  // finds each by stepping back from the directory.
  const int64_t directoryOffset = written_;
  for (const Entry& entry : entries_) {
    std::string bytes(1, static_cast<char>(entry.name.size()));
    bytes += entry.name;
    unsigned char fixed[format::kEntryFixedSize - 1];
    format::WriteLittleEndian(entry.size, fixed);
    format::WriteLittleEndian(entry.offset, fixed + 4);
    fixed[8] = entry.scrambled ? format::kScrambledFlag : 0;
    bytes.append(reinterpret_cast<const char*>(fixed), sizeof fixed);
    // The identity hashes the checksum block and then each entry's bytes, the same bytes the
    // reader hashes as it reads the directory.
    identity.Update(bytes);
    Write(bytes);
  }
  if (checksums_ == Checksums::Yes) identity_ = identity.Final();
  Check(written_ <= format::kMaxFileSize, "the data file would reach 2 GiB");
  unsigned char offset[sizeof(int64_t)];
  format::WriteLittleEndian(directoryOffset, offset);
  // The offset field follows the signature and the reserved bytes, where the reader takes it from.
  out_.seekp(format::kSignature.size() + format::kReservedSize);
  out_.write(reinterpret_cast<const char*>(offset), sizeof offset);
  out_.flush();
  Check(out_.good(), "write error");
}

std::string BuildArchive(const std::vector<MemoryEntry>& entries, Checksums checksums, Compression compression) {
  std::ostringstream out;
  ArchiveWriter writer(out, checksums, compression);
  for (const MemoryEntry& entry : entries) writer.Add(entry.name, entry.content, entry.scrambled);
  writer.Finish();
  return out.str();
}
