// A growable in-memory byte buffer with a size and a read/write position.
#pragma once

#include <string>
#include <string_view>

#include "platform/stream.h"

class MemoryStream : public ReadStream {
 public:
  MemoryStream() = default;
  explicit MemoryStream(std::string bytes) : bytes_(std::move(bytes)) {}

  int64_t Size() const override { return static_cast<int64_t>(bytes_.size()); }
  int64_t Position() const override { return static_cast<int64_t>(position_); }
  void Seek(int64_t position) override { position_ = static_cast<size_t>(position); }
  size_t Read(void* buffer, size_t count) override;

  // Writes at the position, growing the stream when needed.
  void Write(const void* buffer, size_t count);
  // Grows with zero bytes or cuts; the position stays.
  void SetSize(size_t size) { bytes_.resize(size); }

  std::string_view Bytes() const { return bytes_; }

 private:
  std::string bytes_;
  size_t position_ = 0;
};
