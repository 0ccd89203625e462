// Threads and their synchronisation, as the installer's workers need them.
// On Windows these are the system's own (CreateThread, SRW locks and
// condition variables): the C++ runtime's std::thread and std::mutex bring
// an emulation of POSIX threads that made up an eighth of Setup.exe.
#pragma once

#include <functional>
#include <memory>

class Mutex {
 public:
  Mutex();
  ~Mutex();
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  void Acquire();
  void Release();

 private:
  friend class ConditionVariable;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Holds a mutex for its scope, and may let it go and take it again in
// between. (std::unique_lock would bring the runtime's system_error.)
class Lock {
 public:
  explicit Lock(Mutex& mutex) : mutex_(mutex) { mutex_.Acquire(); }
  ~Lock() {
    if (held_) mutex_.Release();
  }
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;

  void Release() {
    mutex_.Release();
    held_ = false;
  }
  void Acquire() {
    mutex_.Acquire();
    held_ = true;
  }
  Mutex& mutex() const { return mutex_; }

 private:
  Mutex& mutex_;
  bool held_ = true;
};

class ConditionVariable {
 public:
  ConditionVariable();
  ~ConditionVariable();
  ConditionVariable(const ConditionVariable&) = delete;
  ConditionVariable& operator=(const ConditionVariable&) = delete;

  // Releases the lock while it waits, and holds it again on return, which
  // may also come without a notification.
  void Wait(Lock& lock) { WaitFor(lock, kForever); }
  template <typename Predicate>
  void Wait(Lock& lock, Predicate done) {
    while (!done()) Wait(lock);
  }
  void WaitFor(Lock& lock, unsigned milliseconds);
  void NotifyOne();
  void NotifyAll();

 private:
  static constexpr unsigned kForever = ~0u;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Runs `body` on a thread of its own; the destructor waits for it to end.
// Nothing may escape `body`.
class Thread {
 public:
  explicit Thread(std::function<void()> body);
  ~Thread();
  Thread(Thread&&) noexcept;
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
