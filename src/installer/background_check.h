// Checks a large entry's content on a thread of its own while the caller
// writes it: hashing half a gigabyte takes as long as writing it, so the
// two go side by side. The pieces go round a few buffers of this object's,
// which stay untouched until the thread is done with them.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "pack/archive.h"
#include "platform/threads.h"

class BackgroundCheck {
 public:
  explicit BackgroundCheck(EntryCheck check);
  // Stops the thread, checked or not.
  ~BackgroundCheck();
  BackgroundCheck(const BackgroundCheck&) = delete;
  BackgroundCheck& operator=(const BackgroundCheck&) = delete;

  // The buffer for the next piece; waits while the thread still reads it.
  std::string& NextBuffer();
  // The buffer NextBuffer gave is filled: the thread may hash it.
  void Filled();
  // Waits for the thread; fails with DamagedData unless the pieces filled
  // were the entry's content.
  void Finish();

 private:
  void Work();
  void Stop();

  EntryCheck check_;
  std::array<std::string, 4> buffers_;
  Mutex mutex_;
  ConditionVariable changed_;
  size_t filled_ = 0;  // pieces handed to the thread
  size_t hashed_ = 0;  // pieces it is done with
  bool stopping_ = false;
  std::optional<Thread> thread_;  // none when there is nothing to check
};
