// The checksum block of a data file (see format.h): found from the header
// and the trailer, read, and matched with the directory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pack/sha256.h"
#include "platform/failure.h"
#include "platform/stream.h"

// Content, or a checksum block, that is not what was packed. The text, in
// the program's language, names what is damaged and what to do.
class DamagedData : public Failure {
 public:
  // `what`: the damaged entry's name, or the data file's.
  explicit DamagedData(std::string_view what);
  const std::string& Subject() const { return subject_; }

 private:
  std::string subject_;
};

struct ChecksumRecord {
  std::string name;  // as stored: code page 1251
  int32_t size = 0;
  Sha256Digest digest{};
};

struct ChecksumBlock {
  std::vector<ChecksumRecord> records;
  std::string bytes;  // the block and its trailer as stored, for the identity
};

enum class BlockSearch { None, Found, Malformed };

// Looks for the block that ends where the directory starts. `reserved` are
// the header's reserved bytes. Malformed: the header and the trailer
// disagree, or the block is cut short, of another version, or holds more
// or less than its records.
BlockSearch FindChecksumBlock(ReadStream& stream, const unsigned char* reserved, int64_t directoryStart,
                              int64_t fileSize, ChecksumBlock& block);

// The block, as the writer stores it, from the entries' stored names,
// sizes and digests.
std::string ChecksumBlockBytes(const std::vector<ChecksumRecord>& records);
