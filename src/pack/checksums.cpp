/*
 * Finds, parses and builds the checksum block stored just before a data file's directory. The
 * layout is a head of version and record count, then records of a length-prefixed name, an int32
 * size and a digest, then a trailer of the block's total length and a magic. FindChecksumBlock
 * requires the header's mark and the trailer to agree and bounds the length before reading. It
 * keeps the raw bytes for the identity and hands the records to ParseBlock. ChecksumBlockBytes
 * writes the same layout.
 */
#include "pack/checksums.h"

#include <algorithm>

#include "pack/format.h"

DamagedData::DamagedData(std::string_view what)
    : Failure(FormatText(TextId::DamagedData, {what})), subject_(what) {}

namespace {

// Reads the records of a block's bytes; false unless they fill it exactly.
bool ParseBlock(std::string_view bytes, std::vector<ChecksumRecord>& records) {
  const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = at + bytes.size();
  if (bytes.size() < format::kChecksumsHeadSize) return false;
  const auto version = format::ReadLittleEndian<uint32_t>(at);
  const auto count = format::ReadLittleEndian<uint32_t>(at + 4);
  at += format::kChecksumsHeadSize;
  // A version this reader does not know cannot be checked, so it is not
  // taken as checked.
  if (version != format::kChecksumsVersion) return false;
  // Every record takes its fixed bytes at least: a count beyond what the
  // block can hold is refused before anything is allocated for it.
  if (count > bytes.size() / format::kChecksumRecordFixedSize) return false;
  records.resize(count);
  for (ChecksumRecord& record : records) {
    // Each record needs its length byte, then its fixed bytes plus the name that byte announces,
    // all before the end. A cut record therefore fails instead of reading past the block.
    if (end - at < 1 || static_cast<size_t>(end - at) < format::kChecksumRecordFixedSize + *at) return false;
    const size_t nameLength = *at++;
    record.name.assign(reinterpret_cast<const char*>(at), nameLength);
    at += nameLength;
    record.size = format::ReadLittleEndian<int32_t>(at);
    at += sizeof(int32_t);
    std::copy_n(at, format::kDigestSize, record.digest.begin());
    at += format::kDigestSize;
  }
  // Bytes left over after the last record also make the block fail.
  return at == end;
}

}  // namespace

BlockSearch FindChecksumBlock(ReadStream& stream, const unsigned char* reserved, int64_t directoryStart,
                              int64_t fileSize, ChecksumBlock& block) {
  const bool marked = std::equal(format::kChecksumsMark.begin(), format::kChecksumsMark.end(), reserved);
  unsigned char trailer[format::kChecksumsTrailerSize];
  bool trailed = false;
  // The trailer is looked for only where it can sit after the header. Otherwise trailed stays
  // false, and only the mark decides.
  if (directoryStart >= static_cast<int64_t>(format::kHeaderSize + sizeof trailer)) {
    stream.Seek(directoryStart - static_cast<int64_t>(sizeof trailer));
    trailed = stream.Read(trailer, sizeof trailer) == sizeof trailer &&
              std::equal(format::kChecksumsMagic.begin(), format::kChecksumsMagic.end(), trailer + sizeof(uint32_t));
  }
  if (!marked && !trailed) return BlockSearch::None;
  if (marked != trailed) return BlockSearch::Malformed;

  // The block lies between the header and the directory, and holds at most
  // one record for each directory entry, each of which takes 10 bytes.
  const auto length = format::ReadLittleEndian<uint32_t>(trailer);
  const int64_t maxEntries = (fileSize - directoryStart) / static_cast<int64_t>(format::kEntryFixedSize);
  // maxLength is the largest block the directory allows: the head and trailer plus, for each entry
  // that could fit after directoryStart, one record carrying the longest name.
  const int64_t maxLength =
      static_cast<int64_t>(format::kChecksumsHeadSize + sizeof trailer) +
      maxEntries * static_cast<int64_t>(format::kChecksumRecordFixedSize + format::kMaxNameLength);
  if (length < format::kChecksumsHeadSize + sizeof trailer || length > directoryStart - int64_t{format::kHeaderSize} ||
      length > maxLength) {
    return BlockSearch::Malformed;
  }
  block.bytes.resize(length);
  stream.Seek(directoryStart - length);
  if (stream.Read(block.bytes.data(), length) != length) return BlockSearch::Malformed;
  // The trailer stays in block.bytes for the identity but is cut off before the records are
  // parsed.
  const std::string_view records = std::string_view(block.bytes).substr(0, length - sizeof trailer);
  return ParseBlock(records, block.records) ? BlockSearch::Found : BlockSearch::Malformed;
}

std::string ChecksumBlockBytes(const std::vector<ChecksumRecord>& records) {
  std::string bytes(format::kChecksumsHeadSize, '\0');
  auto* head = reinterpret_cast<unsigned char*>(bytes.data());
  format::WriteLittleEndian(format::kChecksumsVersion, head);
  format::WriteLittleEndian(static_cast<uint32_t>(records.size()), head + 4);
  for (const ChecksumRecord& record : records) {
    bytes += static_cast<char>(record.name.size());
    bytes += record.name;
    unsigned char size[sizeof(int32_t)];
    format::WriteLittleEndian(record.size, size);
    bytes.append(reinterpret_cast<const char*>(size), sizeof size);
    bytes.append(reinterpret_cast<const char*>(record.digest.data()), record.digest.size());
  }
  unsigned char length[sizeof(uint32_t)];
  // The stored length counts the head, the records and the trailer itself; the reader checks it
  // and seeks back by it from the directory.
  format::WriteLittleEndian(static_cast<uint32_t>(bytes.size() + format::kChecksumsTrailerSize), length);
  bytes.append(reinterpret_cast<const char*>(length), sizeof length);
  bytes.append(format::kChecksumsMagic.data(), format::kChecksumsMagic.size());
  return bytes;
}
