// Writes data files: the packer's core, and the tests' way of making
// fixtures that the reader must read back identically.
#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class PackError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ArchiveWriter {
 public:
  // The header goes out with the first entry; contents follow as entries
  // are added.
  explicit ArchiveWriter(std::ostream& out);

  // Appends one entry's content read to the end of `content`. The name is
  // UTF-8 and is stored in code page 1251. Fails with PackError for a name
  // that code page cannot hold or that takes more than 255 bytes in it, an
  // archive that would reach 2 GiB, and a read or write failure.
  // `onChunk`, when given, hears how many bytes each chunk of the content
  // took, as it goes.
  void Add(const std::string& name, std::istream& content, bool scramble,
           const std::function<void(size_t)>& onChunk = {});
  void Add(const std::string& name, std::string_view content, bool scramble);

  // Writes the directory and points the header at it.
  void Finish();

 private:
  struct Entry {
    std::string name;  // code page 1251
    int32_t size;
    int32_t offset;
    bool scrambled;
  };

  void WriteHeaderOnce();
  void Check(bool ok, const std::string& what) const;

  std::ostream& out_;
  int64_t written_ = 0;
  std::vector<Entry> entries_;
};

// A whole data file in memory, for tests and fuzz seeds.
struct MemoryEntry {
  std::string name;
  std::string content;
  bool scrambled = false;
};
std::string BuildArchive(const std::vector<MemoryEntry>& entries);
