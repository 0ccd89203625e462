// Checks large entries' contents on a thread of its own while the caller
// writes them: hashing half a gigabyte takes as long as writing it, so the
// two go side by side. One thread serves a whole run, entry after entry.
// The pieces go round buffers of this object's, which stay untouched until
// the thread is done with them.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "pack/archive.h"
#include "platform/threads.h"

class BackgroundCheck {
 public:
  BackgroundCheck() = default;
  // Stops the thread, whatever it was checking.
  ~BackgroundCheck();
  BackgroundCheck(const BackgroundCheck&) = delete;
  BackgroundCheck& operator=(const BackgroundCheck&) = delete;

  // The next entry to check; the one before it is finished or given up.
  void Begin(EntryCheck check);
  // The buffer for the entry's next piece; waits while the thread still
  // reads it.
  std::string& NextBuffer();
  // The buffer NextBuffer gave is filled: the thread may hash it.
  void Filled();
  // Waits until the thread is done with the entry; fails with DamagedData
  // unless the pieces filled were its content.
  void Finish();

 private:
  void Work();

  // Enough pieces in hand that neither side waits for the other often.
  std::array<std::string, 16> buffers_;
  Mutex mutex_;
  ConditionVariable changed_;
  std::optional<EntryCheck> check_;
  size_t filled_ = 0;  // pieces handed to the thread
  size_t hashed_ = 0;  // pieces it is done with
  bool stopping_ = false;
  std::optional<Thread> thread_;  // started by the first entry to check
};
