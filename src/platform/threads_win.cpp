/*
 * Maps Mutex, ConditionVariable and Thread onto Windows: an SRW lock taken exclusively, a
 * condition variable slept on with that lock, and a CreateThread thread that runs the body stored
 * in the Impl. Each Impl sits on the heap, so its address stays fixed when a Thread is moved while
 * the system holds it.
 */
#include <windows.h>

#include "platform/threads.h"

struct Mutex::Impl {
  SRWLOCK lock = SRWLOCK_INIT;
};

Mutex::Mutex() : impl_(std::make_unique<Impl>()) {}
Mutex::~Mutex() = default;
void Mutex::Acquire() { AcquireSRWLockExclusive(&impl_->lock); }
void Mutex::Release() { ReleaseSRWLockExclusive(&impl_->lock); }

struct ConditionVariable::Impl {
  CONDITION_VARIABLE condition = CONDITION_VARIABLE_INIT;
};

ConditionVariable::ConditionVariable() : impl_(std::make_unique<Impl>()) {}
ConditionVariable::~ConditionVariable() = default;

void ConditionVariable::WaitFor(Lock& lock, unsigned milliseconds) {
  // Flags 0 means the lock is taken back exclusively on return, matching Acquire; kForever, all
  // bits set, becomes INFINITE.
  SleepConditionVariableSRW(&impl_->condition, &lock.mutex().impl_->lock,
                            milliseconds == kForever ? INFINITE : milliseconds, 0);
}

void ConditionVariable::NotifyOne() { WakeConditionVariable(&impl_->condition); }
void ConditionVariable::NotifyAll() { WakeAllConditionVariable(&impl_->condition); }

struct Thread::Impl {
  std::function<void()> body;
  HANDLE handle = nullptr;
};

namespace {

// The thread's entry point: impl points at the Impl's body, which lives until the destructor has
// waited for the thread.
DWORD WINAPI RunBody(void* impl) {
  static_cast<const std::function<void()>*>(impl)->operator()();
  return 0;
}

}  // namespace

Thread::Thread(std::function<void()> body) : impl_(std::make_unique<Impl>(Impl{std::move(body), nullptr})) {
  // The body is passed by address, so the Impl must outlive the thread, which the destructor's
  // wait ensures.
  impl_->handle = CreateThread(nullptr, 0, RunBody, &impl_->body, 0, nullptr);
  // Without a thread the work is done here: slower, never lost.
  if (!impl_->handle) impl_->body();
}

Thread::Thread(Thread&&) noexcept = default;

Thread::~Thread() {
  // A null handle means the body already ran in the constructor; a moved-from Thread has no impl_.
  if (impl_ && impl_->handle) {
    WaitForSingleObject(impl_->handle, INFINITE);
    CloseHandle(impl_->handle);
  }
}
