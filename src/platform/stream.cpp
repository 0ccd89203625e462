#include "platform/stream.h"

#include <algorithm>

#include "platform/failure.h"

void ReadStream::ReadExact(void* buffer, size_t count) {
  if (Read(buffer, count) != count) throw StreamReadError();
}

SliceStream::SliceStream(std::unique_ptr<ReadStream> whole, int64_t start, int64_t size)
    : whole_(std::move(whole)), start_(start), size_(size) {}

size_t SliceStream::Read(void* buffer, size_t count) {
  if (position_ < 0 || position_ >= size_) return 0;
  count = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(count), size_ - position_));
  whole_->Seek(start_ + position_);
  const size_t read = whole_->Read(buffer, count);
  position_ += static_cast<int64_t>(read);
  return read;
}
