#include "pack/decoded_blocks.h"

#include <algorithm>
#include <cstring>

#include "pack/lzma_block.h"

DecodedBlocks::DecodedBlocks(ReadStream& file, std::vector<Block> blocks, int threads)
    : file_(file), blocks_(std::move(blocks)), threadCount_(threads), slots_(static_cast<size_t>(threads) + 1) {}

DecodedBlocks::~DecodedBlocks() {
  {
    Lock lock(mutex_);
    stopping_ = true;
  }
  queued_.NotifyAll();
  threads_.clear();  // joins them
}

bool DecodedBlocks::Read(int64_t plainOffset, char* out, size_t count) {
  while (count > 0) {
    const auto after = std::upper_bound(blocks_.begin(), blocks_.end(), plainOffset,
                                        [](int64_t offset, const Block& block) { return offset < block.plainOffset; });
    const auto index = static_cast<size_t>(after - blocks_.begin()) - 1;
    Slot& slot = Acquire(index);
    if (slot.failure) std::rethrow_exception(slot.failure);
    if (slot.damaged) return false;
    // Only this thread hands slots out: a ready one stays as it is while
    // its bytes are copied.
    const auto from = static_cast<size_t>(plainOffset - blocks_[index].plainOffset);
    const size_t n = std::min(count, slot.bytes.size() - from);
    std::memcpy(out, slot.bytes.data() + from, n);
    out += n, count -= n, plainOffset += static_cast<int64_t>(n);
  }
  return true;
}

DecodedBlocks::Slot* DecodedBlocks::Find(size_t index) {
  for (Slot& slot : slots_) {
    if (slot.state != State::Free && slot.block == index) return &slot;
  }
  return nullptr;
}

DecodedBlocks::Slot* DecodedBlocks::Reusable(size_t index) {
  const size_t last = index + static_cast<size_t>(threadCount_);
  for (Slot& slot : slots_) {
    const bool needed = slot.block >= index && slot.block <= last;
    if (slot.state == State::Free || (slot.state != State::Decoding && !needed)) return &slot;
  }
  return nullptr;
}

DecodedBlocks::Slot& DecodedBlocks::Acquire(size_t index) {
  Lock lock(mutex_);
  if (threads_.empty()) {
    for (int i = 0; i < threadCount_; ++i) threads_.emplace_back([this] { Work(); });
  }
  Slot* slot = Find(index);
  while (!slot) {
    if (Slot* free = Reusable(index)) {
      *free = Slot{index, State::Queued, false, nullptr, std::move(free->bytes)};
      slot = free;
    } else {
      decoded_.Wait(lock);  // every slot is decoding a block not needed now
    }
  }
  for (size_t next = index + 1; next < blocks_.size() && next <= index + static_cast<size_t>(threadCount_); ++next) {
    if (Find(next)) continue;
    Slot* free = Reusable(index);
    if (!free) break;
    *free = Slot{next, State::Queued, false, nullptr, std::move(free->bytes)};
  }
  queued_.NotifyAll();
  decoded_.Wait(lock, [&] { return slot->state == State::Ready; });
  return *slot;
}

void DecodedBlocks::Work() {
  Lock lock(mutex_);
  for (;;) {
    Slot* next = nullptr;
    queued_.Wait(lock, [&] {
      next = nullptr;
      for (Slot& slot : slots_) {
        if (slot.state == State::Queued && (!next || slot.block < next->block)) next = &slot;
      }
      return stopping_ || next;
    });
    if (stopping_) return;
    next->state = State::Decoding;
    lock.Release();
    Decode(*next);
    lock.Acquire();
    next->state = State::Ready;
    decoded_.NotifyAll();
  }
}

void DecodedBlocks::Decode(Slot& slot) {
  const Block& block = blocks_[slot.block];
  try {
    slot.bytes.resize(block.plainSize);
    int64_t position = block.fileOffset;
    int64_t left = block.packedSize;
    const PackedBytes read = [&](char* buffer, size_t capacity) {
      const auto n = static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(capacity)));
      Lock file(fileMutex_);
      file_.Seek(position);
      file_.ReadExact(buffer, n);
      position += static_cast<int64_t>(n), left -= static_cast<int64_t>(n);
      return n;
    };
    if (block.method == format::BlockMethod::Stored) {
      read(slot.bytes.data(), slot.bytes.size());
    } else {
      slot.damaged = !DecodeLzmaBlock(read, slot.bytes.data(), slot.bytes.size());
    }
  } catch (...) {
    slot.failure = std::current_exception();
  }
}
