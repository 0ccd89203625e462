/*
 * Cuts appended bytes into blocks of blockSize_ and queues each as a job that worker threads
 * compress in parallel. Finished jobs are written on the caller's thread, strictly in queue order.
 * The queue holds every unwritten job, and next_ marks the first job no worker has taken. Submit
 * writes whatever is ready at the head and waits while the queue is full; Finish waits for all.
 */
#include "pack/block_compressor.h"

#include <algorithm>

#include "pack/lzma_block.h"

BlockCompressor::BlockCompressor(std::function<void(std::string_view)> write, int threads, size_t blockSize)
    : write_(std::move(write)), blockSize_(blockSize), maxQueued_(static_cast<size_t>(std::max(threads, 1)) + 2) {
  for (int i = 0; i < std::max(threads, 1); ++i) threads_.emplace_back([this] { Work(); });
}

BlockCompressor::~BlockCompressor() {
  {
    Lock lock(mutex_);
    stopping_ = true;
  }
  queued_.NotifyAll();
  threads_.clear();  // joins them
}

void BlockCompressor::Add(std::string_view plain) {
  while (!plain.empty()) {
    const size_t n = std::min(plain.size(), blockSize_ - filling_.size());
    filling_.append(plain.substr(0, n));
    plain.remove_prefix(n);
    if (filling_.size() == blockSize_) Submit();
  }
}

void BlockCompressor::EndBlock() {
  if (!filling_.empty()) Submit();
}

std::vector<Block> BlockCompressor::Finish() {
  EndBlock();
  WriteFinished(true);
  return blocks_;
}

void BlockCompressor::Submit() {
  auto job = std::make_shared<Job>();
  job->plain = std::move(filling_);
  filling_.clear();
  {
    Lock lock(mutex_);
    queue_.push_back(std::move(job));
  }
  queued_.NotifyOne();
  WriteFinished(false);
}

void BlockCompressor::WriteFinished(bool all) {
  Lock lock(mutex_);
  for (;;) {
    if (!queue_.empty() && queue_.front()->done) {
      const std::shared_ptr<Job> job = queue_.front();
      queue_.pop_front();
      // Only a done job is popped, and a done job was taken by a worker, so next_ is at least 1
      // here and stays the index of the first untaken job.
      --next_;
      // The lock is dropped while writing, so workers keep taking and finishing jobs during a slow
      // write_.
      lock.Release();
      if (job->failure) std::rethrow_exception(job->failure);
      const bool stored = job->packed.empty();
      Block block;
      block.method = stored ? format::BlockMethod::Stored : format::BlockMethod::Lzma;
      block.plainSize = static_cast<uint32_t>(job->plain.size());
      block.packedSize = static_cast<uint32_t>(stored ? job->plain.size() : job->packed.size());
      blocks_.push_back(block);
      write_(stored ? job->plain : job->packed);
      lock.Acquire();
      continue;
    }
    if (queue_.empty() || (!all && queue_.size() < maxQueued_)) return;
    done_.Wait(lock);
  }
}

void BlockCompressor::Work() {
  Lock lock(mutex_);
  for (;;) {
    queued_.Wait(lock, [&] { return stopping_ || next_ < queue_.size(); });
    if (stopping_) return;
    const std::shared_ptr<Job> job = queue_[next_++];
    lock.Release();
    try {
      job->packed = EncodeLzmaBlock(job->plain);
    } catch (...) {
      job->failure = std::current_exception();
    }
    lock.Acquire();
    job->done = true;
    done_.NotifyAll();
  }
}
