// The plain stream of a compressed data file, its LZMA blocks decoded
// ahead of their reader on threads of their own. The installation reads
// its entries in order: while it reads one block, as fast as that block
// decodes, the next one decodes beside it, so that both threads work at
// once. Memory stays at one block per thread, whatever the file claims.
// Stored blocks are read as they lie.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "pack/block_table.h"
#include "platform/stream.h"
#include "platform/threads.h"

class DecodedBlocks {
 public:
  // Reads `file`, which must outlive this, only from its own threads once
  // the first bytes are asked for.
  DecodedBlocks(ReadStream& file, std::vector<Block> blocks, int threads);
  ~DecodedBlocks();
  DecodedBlocks(const DecodedBlocks&) = delete;
  DecodedBlocks& operator=(const DecodedBlocks&) = delete;

  // Copies `count` plain bytes from `plainOffset` into `out`, which must lie
  // inside the stream. False when a block they come from does not decode:
  // the data file is damaged. A read that fails throws its failure.
  // With `ahead`, the block after them starts decoding too: the reader
  // goes on in order. Any order gives the right bytes. One reader at a
  // time.
  bool Read(int64_t plainOffset, char* out, size_t count, bool ahead = true);

 private:
  enum class State { Free, Queued, Decoding, Done };
  struct Slot {
    size_t block = 0;
    State state = State::Free;
    size_t decoded = 0;  // the block's first bytes that are ready
    bool damaged = false;
    std::exception_ptr failure;
    // Room for the largest block, made once: a larger block never moves
    // the bytes of a smaller one, which held both for a moment.
    std::unique_ptr<char[]> bytes;
  };

  // Copies `count` bytes of LZMA block `index` from `from` on, as Read.
  bool ReadDecoded(size_t index, size_t from, char* out, size_t count, bool ahead);
  // The slot of block `index`, queued for decoding if it was not.
  Slot& SlotFor(size_t index, Lock& lock);
  Slot* Find(size_t index);
  // A slot that holds nothing needed from block `index` on, or none.
  Slot* Reusable(size_t index);
  void Work();
  void Decode(Slot& slot);
  // Publishes how far the slot's block is decoded.
  void Decoded(Slot& slot, size_t decoded);

  ReadStream& file_;
  const std::vector<Block> blocks_;
  Mutex mutex_;  // guards the slots' states and progress, and `stopping_`
  ConditionVariable queued_;
  ConditionVariable progressed_;
  Mutex fileMutex_;  // the file has one position
  std::vector<Slot> slots_;
  bool stopping_ = false;
  std::vector<Thread> threads_;  // started with the first read; last, so that they end first
};
