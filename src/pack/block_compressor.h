// Cuts a plain stream into blocks and compresses them on every core, in
// order: what the writer of a compressed data file (format.h) stores.
#pragma once

#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pack/block_table.h"
#include "platform/threads.h"

class BlockCompressor {
 public:
  // `write` takes each block's packed bytes, in order, on the caller's
  // thread.
  BlockCompressor(std::function<void(std::string_view)> write, int threads, size_t blockSize);
  ~BlockCompressor();
  BlockCompressor(const BlockCompressor&) = delete;
  BlockCompressor& operator=(const BlockCompressor&) = delete;

  // Appends plain bytes. Waits while two blocks more than there are
  // threads wait to be written, so that memory stays bounded.
  void Add(std::string_view plain);
  // Ends the block being filled: what comes next starts a new one.
  void EndBlock();
  // Compresses what is left and writes every block; their records, in order.
  std::vector<Block> Finish();

 private:
  struct Job {
    std::string plain;
    std::string packed;  // empty: stored
    std::exception_ptr failure;
    bool done = false;
  };

  void Submit();
  // Writes the finished blocks at the head of the queue; with `all`,
  // waits for every block.
  void WriteFinished(bool all);
  void Work();

  std::function<void(std::string_view)> write_;
  const size_t blockSize_;
  const size_t maxQueued_;
  std::string filling_;
  std::vector<Block> blocks_;
  Mutex mutex_;
  ConditionVariable queued_;
  ConditionVariable done_;
  std::deque<std::shared_ptr<Job>> queue_;  // every block not yet written, in order
  size_t next_ = 0;                         // the first that no thread has taken
  bool stopping_ = false;
  std::vector<Thread> threads_;
};
