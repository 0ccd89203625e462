// The plain stream of a compressed data file, decoded a few blocks ahead
// of its reader on threads of its own: the installation reads its entries
// in order, and two blocks then decode at once while it writes what the
// one before them held. Memory stays bounded at one block per thread and
// the one being read, whatever the file claims.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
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
  // Bytes are best asked for in order; any order gives the right ones.
  bool Read(int64_t plainOffset, char* out, size_t count);

 private:
  enum class State { Free, Queued, Decoding, Ready };
  struct Slot {
    size_t block = 0;
    State state = State::Free;
    bool damaged = false;
    std::exception_ptr failure;
    std::string bytes;
  };

  // The slot that holds block `index` decoded, waiting for it; queues the
  // blocks after it as slots come free.
  Slot& Acquire(size_t index);
  Slot* Find(size_t index);
  // A slot that holds nothing needed from `index` on, or none.
  Slot* Reusable(size_t index);
  void Work();
  void Decode(Slot& slot);

  ReadStream& file_;
  const std::vector<Block> blocks_;
  const int threadCount_;
  Mutex mutex_;  // guards the slots' states and `stopping_`
  ConditionVariable queued_;
  ConditionVariable decoded_;
  Mutex fileMutex_;  // the file has one position
  std::vector<Slot> slots_;
  bool stopping_ = false;
  std::vector<Thread> threads_;  // started with the first read; last, so that they end first
};
