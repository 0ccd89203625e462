/*
 * Maps the portable Mutex, ConditionVariable and Thread onto the standard library's std::mutex,
 * std::condition_variable and std::thread, each held behind its class's Impl. A wait reaches into
 * the Mutex's Impl through the friendship the header grants, so the lock and the condition share
 * one std::mutex.
 */
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/threads.h"

struct Mutex::Impl {
  std::mutex mutex;
};

Mutex::Mutex() : impl_(std::make_unique<Impl>()) {}
Mutex::~Mutex() = default;
void Mutex::Acquire() { impl_->mutex.lock(); }
void Mutex::Release() { impl_->mutex.unlock(); }

struct ConditionVariable::Impl {
  std::condition_variable condition;
};

ConditionVariable::ConditionVariable() : impl_(std::make_unique<Impl>()) {}
ConditionVariable::~ConditionVariable() = default;

void ConditionVariable::WaitFor(Lock& lock, unsigned milliseconds) {
  // adopt_lock wraps the mutex the caller's Lock already holds without locking it again, since
  // wait needs a unique_lock to unlock and relock through.
  std::unique_lock inner(lock.mutex().impl_->mutex, std::adopt_lock);
  if (milliseconds == kForever) {
    impl_->condition.wait(inner);
  } else {
    impl_->condition.wait_for(inner, std::chrono::milliseconds(milliseconds));
  }
  // Without release, inner's destructor would unlock the mutex that the caller's Lock still counts
  // as held.
  inner.release();  // the caller's lock still owns it
}

void ConditionVariable::NotifyOne() { impl_->condition.notify_one(); }
void ConditionVariable::NotifyAll() { impl_->condition.notify_all(); }

struct Thread::Impl {
  std::thread thread;
};

Thread::Thread(std::function<void()> body) : impl_(std::make_unique<Impl>(Impl{std::thread(std::move(body))})) {}
Thread::Thread(Thread&&) noexcept = default;

Thread::~Thread() {
  // A moved-from Thread has a null impl_ and joins nothing.
  if (impl_) impl_->thread.join();
}
