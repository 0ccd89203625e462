/*
 * Serves plain bytes of a compressed data file by finding the block that holds each requested
 * offset. Stored blocks are read straight from the file, and LZMA blocks go through a fixed set of
 * slots, one per thread. A reader claims a slot for its block, may queue the next LZMA block, then
 * waits on progressed_ until enough bytes are published. Workers decode the queued slot with the
 * lowest block index. mutex_ guards slot state, and fileMutex_ guards the shared file position.
 */
#include "pack/decoded_blocks.h"

#include <algorithm>
#include <cstring>

#include "pack/lzma_block.h"

DecodedBlocks::DecodedBlocks(ReadStream& file, std::vector<Block> blocks, int threads)
    : file_(file), blocks_(std::move(blocks)), slots_(static_cast<size_t>(std::max(threads, 1))) {}

DecodedBlocks::~DecodedBlocks() {
  {
    Lock lock(mutex_);
    stopping_ = true;
  }
  queued_.NotifyAll();
  threads_.clear();  // joins them
}

bool DecodedBlocks::Read(int64_t plainOffset, char* out, size_t count, bool ahead) {
  while (count > 0) {
    const auto after = std::upper_bound(blocks_.begin(), blocks_.end(), plainOffset,
                                        [](int64_t offset, const Block& block) { return offset < block.plainOffset; });
    // upper_bound finds the first block starting past plainOffset, and the one before it holds the
    // offset. Example: with blocks at 0 and 65536 and an offset of 70000, after is the end, index
    // is 1 and from is 4464.
    const auto index = static_cast<size_t>(after - blocks_.begin()) - 1;
    const Block& block = blocks_[index];
    const auto from = static_cast<size_t>(plainOffset - block.plainOffset);
    const size_t n = std::min<size_t>(count, block.plainSize - from);
    if (block.method == format::BlockMethod::Stored) {
      // Read where they lie, as from a plain data file: no thread, no copy.
      Lock file(fileMutex_);
      file_.Seek(block.fileOffset + static_cast<int64_t>(from));
      file_.ReadExact(out, n);
    } else if (!ReadDecoded(index, from, out, n, ahead)) {
      return false;
    }
    out += n, count -= n, plainOffset += static_cast<int64_t>(n);
  }
  return true;
}

bool DecodedBlocks::ReadDecoded(size_t index, size_t from, char* out, size_t count, bool ahead) {
  Lock lock(mutex_);
  // Threads start on the first LZMA read, so reads that touch only stored blocks start none.
  if (threads_.empty()) {
    for (size_t i = 0; i < slots_.size(); ++i) threads_.emplace_back([this] { Work(); });
  }
  Slot& slot = SlotFor(index, lock);
  if (ahead) {
    // The next block to decode: stored ones are read as they lie.
    size_t next = index + 1;
    while (next < blocks_.size() && blocks_[next].method == format::BlockMethod::Stored) ++next;
    if (next < blocks_.size() && !Find(next)) {
      // Reusable(index) never returns the slot of the block being read, so queuing the next block
      // cannot evict the one this reader waits on.
      if (Slot* free = Reusable(index)) *free = Slot{next, State::Queued, 0, false, nullptr, std::move(free->bytes)};
    }
  }
  queued_.NotifyAll();
  progressed_.Wait(lock, [&] { return slot.decoded >= from + count || slot.state == State::Done; });
  // Done without enough bytes means either the decoder threw, which is rethrown here, or the block
  // did not decode.
  if (slot.decoded < from + count) {
    // Its decoder is done, and said why it stopped short.
    if (slot.failure) std::rethrow_exception(slot.failure);
    return false;
  }
  lock.Release();
  // Only this thread hands slots out, and the decoder writes past
  // `decoded` only: these bytes stay as they are while they are copied.
  std::memcpy(out, slot.bytes.get() + from, count);
  return true;
}

DecodedBlocks::Slot* DecodedBlocks::Find(size_t index) {
  for (Slot& slot : slots_) {
    if (slot.state != State::Free && slot.block == index) return &slot;
  }
  return nullptr;
}

DecodedBlocks::Slot* DecodedBlocks::Reusable(size_t index) {
  for (Slot& slot : slots_) {
    // A queued or done slot of another block may be taken. A decoding slot never is, because its
    // thread is writing into its bytes.
    if (slot.state == State::Free || (slot.state != State::Decoding && slot.block != index)) return &slot;
  }
  return nullptr;
}

DecodedBlocks::Slot& DecodedBlocks::SlotFor(size_t index, Lock& lock) {
  for (;;) {
    if (Slot* slot = Find(index)) return *slot;
    if (Slot* free = Reusable(index)) {
      *free = Slot{index, State::Queued, 0, false, nullptr, std::move(free->bytes)};
      return *free;
    }
    progressed_.Wait(lock);  // every slot is decoding another block
  }
}

void DecodedBlocks::Work() {
  Lock lock(mutex_);
  for (;;) {
    Slot* next = nullptr;
    queued_.Wait(lock, [&] {
      next = nullptr;
      for (Slot& slot : slots_) {
        // The lowest index goes first, so a block a reader waits on is decoded before the one
        // queued ahead of it.
        if (slot.state == State::Queued && (!next || slot.block < next->block)) next = &slot;
      }
      return stopping_ || next;
    });
    if (stopping_) return;
    next->state = State::Decoding;
    lock.Release();
    Decode(*next);
    lock.Acquire();
    next->state = State::Done;
    progressed_.NotifyAll();
  }
}

void DecodedBlocks::Decoded(Slot& slot, size_t decoded) {
  {
    Lock lock(mutex_);
    slot.decoded = decoded;
  }
  progressed_.NotifyAll();
}

void DecodedBlocks::Decode(Slot& slot) {
  const Block& block = blocks_[slot.block];
  try {
    // Pages of it are taken only as bytes are decoded into them.
    if (!slot.bytes) slot.bytes.reset(new char[format::kMaxBlockSize]);
    int64_t position = block.fileOffset;
    int64_t left = block.packedSize;
    // read gives DecodeLzmaBlock at most the block's remaining packed bytes. It seeks each time
    // under fileMutex_, since stored reads and other decoders move the same position.
    const PackedBytes read = [&](char* buffer, size_t capacity) {
      const auto n = static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(capacity)));
      Lock file(fileMutex_);
      file_.Seek(position);
      file_.ReadExact(buffer, n);
      position += static_cast<int64_t>(n), left -= static_cast<int64_t>(n);
      return n;
    };
    // A false return marks the block damaged. The callback publishes progress, waking readers as
    // bytes arrive.
    slot.damaged = !DecodeLzmaBlock(read, slot.bytes.get(), block.plainSize,
                                    [&](size_t decoded) { Decoded(slot, decoded); });
  } catch (...) {
    slot.failure = std::current_exception();
  }
}
