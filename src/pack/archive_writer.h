// Writes data files: the packer's core, and the tests' way of making
// fixtures that the reader must read back identically.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "pack/format.h"
#include "pack/sha256.h"

class PackError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Whether a data file carries the SHA-256 of every entry (format.h).
// Readers of the plain format see the same entries either way.
enum class Checksums { No, Yes };

// Whether the contents are compressed in blocks (format.h) of `blockSize`
// plain bytes, on `threads` threads. A compressed data file always
// carries checksums.
struct Compression {
  bool enabled = false;
  int threads = 1;
  size_t blockSize = format::kMaxBlockSize;  // smaller ones only for tests
};

class BlockCompressor;

class ArchiveWriter {
 public:
  // The header goes out with the first entry; contents follow as entries
  // are added.
  // Fails with PackError for compression without checksums.
  explicit ArchiveWriter(std::ostream& out, Checksums checksums = Checksums::No, Compression compression = {});
  ~ArchiveWriter();

  // Appends one entry's content read to the end of `content`. The name is
  // UTF-8 and is stored in code page 1251. Fails with PackError for a name
  // that code page cannot hold or that takes more than 255 bytes in it, an
  // archive (or a compressed one's plain stream) that would reach 2 GiB,
  // and a read or write failure.
  // `onChunk`, when given, hears how many bytes each chunk of the content
  // took, as it goes.
  void Add(const std::string& name, std::istream& content, bool scramble,
           const std::function<void(size_t)>& onChunk = {});
  void Add(const std::string& name, std::string_view content, bool scramble);

  // In a compressed data file, starts a new block with the next entry, so
  // that the entries before decode without it. Nothing in a plain one.
  void EndBlock();

  // Writes the checksums and the directory and points the header at them.
  void Finish();
  // With checksums, after Finish: the file's identity.
  const Sha256Digest& Identity() const { return identity_; }

 private:
  struct Entry {
    std::string name;  // code page 1251
    int32_t size;
    int32_t offset;
    bool scrambled;
    Sha256Digest digest;  // of the plain content
  };

  void WriteHeaderOnce();
  void Write(std::string_view bytes);
  // Stores content bytes: written out, or handed to the compressor.
  void Store(std::string_view bytes);
  // Where the next content byte goes: in the file, or in a compressed
  // file's plain stream.
  int64_t ContentPosition() const { return compressor_ ? stored_ : written_; }
  void Check(bool ok, const std::string& what) const;

  std::ostream& out_;
  const Checksums checksums_;
  int64_t written_ = 0;
  int64_t stored_ = 0;  // content bytes
  std::unique_ptr<BlockCompressor> compressor_;
  std::vector<Entry> entries_;
  Sha256Digest identity_{};
};

// A whole data file in memory, for tests and fuzz seeds.
struct MemoryEntry {
  std::string name;
  std::string content;
  bool scrambled = false;
};
std::string BuildArchive(const std::vector<MemoryEntry>& entries, Checksums checksums = Checksums::No,
                         Compression compression = {});
