// Writes small entries' files on worker threads. Creating and closing a
// file costs the system a fixed amount whatever its size (under Wine, a few
// round trips to its server), and a second thread overlaps that cost:
// 10,000 files of 4 KiB install in half the time with two writers.
//
// The installation keeps its order all the same. Entries are committed
// (moved into place where they replace a file) on the caller's thread and
// in directory order, so the progress counts a prefix of the directory.
// The first entry that fails stops everything: the entries before it stay
// committed, and every file written for the entries after it is removed,
// so nothing is left behind and nothing that stood there is lost.
#pragma once

#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "pack/archive.h"
#include "platform/file_writer.h"
#include "platform/threads.h"

// Writes one entry's file and closes it, uncommitted: what a worker does
// with an entry once its content is checked.
std::unique_ptr<ReplacingFileWriter> WriteEntryFile(const std::string& destination, Destination known,
                                                    std::string_view content);
using WriteFileStep = std::function<decltype(WriteEntryFile)>;

class EntryWriters {
 public:
  // `onCommitted` hears, on the caller's thread, how many entries are
  // committed in all after each commit; `onWritten` before it, the
  // destination of an entry whose file was written (not left alone).
  EntryWriters(int threads, std::function<void(int committed)> onCommitted, WriteFileStep write = WriteEntryFile,
               std::function<void(const std::string& destination)> onWritten = {});
  // Stops the workers; what was not committed is removed.
  ~EntryWriters();
  EntryWriters(const EntryWriters&) = delete;
  EntryWriters& operator=(const EntryWriters&) = delete;

  // Queues the next entry: its destination and what is known of it, its
  // whole content, unchecked, and its check. A content that fails its check
  // stops the run, whether its file would be written or not; a destination
  // of the same size that holds the content already is not written again,
  // and counts as committed. An entry for the file of an earlier entry
  // still uncommitted (its name, or one differing in letter case) waits
  // for that commit. While too much waits to be written, calls
  // `whileWaiting` and commits what is ready. Throws the failure of an
  // earlier entry.
  void Add(std::string destination, Destination known, std::string content, EntryCheck check,
           const std::function<void()>& whileWaiting);
  // The next entry is written here by `write`, once everything queued
  // before it is committed; it then counts as committed.
  void WriteHere(const std::function<void()>& write, const std::function<void()>& whileWaiting);
  // Writes and commits everything queued, calling `whileWaiting` as it
  // waits. Throws the failure of the first entry that failed.
  void Finish(const std::function<void()>& whileWaiting);

 private:
  struct Job {
    std::string destination;
    std::string fileKey;  // the same for every name of one file
    Destination known;
    std::string content;
    EntryCheck check;
    std::unique_ptr<ReplacingFileWriter> file;  // written and closed when done; none when unchanged
    std::exception_ptr failure;
    bool done = false;
  };

  void Work();
  // Commits the finished jobs at the head of the queue, in order; a commit
  // that waits for a held file calls `whileWaiting`.
  void CommitFinished(Lock& lock, const std::function<void()>& whileWaiting);
  void Wait(Lock& lock, const std::function<void()>& whileWaiting);

  std::function<void(int)> onCommitted_;
  WriteFileStep write_;
  std::function<void(const std::string&)> onWritten_;
  int committed_ = 0;
  std::exception_ptr failure_;  // the first failure; set on the caller's thread
  Mutex mutex_;
  ConditionVariable workReady_;
  ConditionVariable jobDone_;
  std::deque<std::shared_ptr<Job>> queue_;  // every job not yet committed, in order
  size_t next_ = 0;                         // the first queued job no worker has taken
  size_t pendingBytes_ = 0;
  std::unordered_multiset<std::string> uncommittedFiles_;  // the queued jobs' file keys
  bool stopping_ = false;
  std::vector<Thread> threads_;
};
