// A readable, seekable byte stream: the one read path of the archive
// reader, whether the bytes come from a file or from memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class ReadStream {
 public:
  virtual ~ReadStream() = default;

  virtual int64_t Size() const = 0;
  virtual int64_t Position() const = 0;
  virtual void Seek(int64_t position) = 0;
  // Reads up to `count` bytes from the position; returns how many it read.
  virtual size_t Read(void* buffer, size_t count) = 0;

  // Reads exactly `count` bytes or fails with "Stream read error".
  void ReadExact(void* buffer, size_t count);
};

// A part of another stream seen as a whole stream: the data file inside a
// one-file installer.
class SliceStream : public ReadStream {
 public:
  SliceStream(std::unique_ptr<ReadStream> whole, int64_t start, int64_t size);

  int64_t Size() const override { return size_; }
  int64_t Position() const override { return position_; }
  void Seek(int64_t position) override { position_ = position; }
  size_t Read(void* buffer, size_t count) override;

 private:
  std::unique_ptr<ReadStream> whole_;
  int64_t start_;
  int64_t size_;
  int64_t position_ = 0;
};
