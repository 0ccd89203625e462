// The C++ runtime of this toolchain (its POSIX thread model) keeps each
// thread's exception state in emulated thread-local storage (libgcc's
// emutls) and guards its emergency memory for exceptions with a mutex,
// both through winpthreads: one-time initialisation, thread keys and a
// plain mutex bring in its whole thread library, 25 KiB of Setup.exe for
// eight calls. Here they are on Windows' own primitives. The linker takes
// these in place of winpthreads'; should a part of the runtime need
// another of its functions, the link fails on a duplicate symbol instead
// of growing silently (as with runtime_throws_win.cpp).
#include <windows.h>

#include <pthread.h>

#include <cerrno>

extern "C" {

// 0: not yet run, 1: running on some thread, 2: done.
int pthread_once(pthread_once_t* once, void (*run)(void)) {
  if (InterlockedCompareExchange(once, 1, 0) == 0) {
    run();
    InterlockedExchange(once, 2);
    return 0;
  }
  while (InterlockedCompareExchange(once, 2, 2) != 2) Sleep(0);
  return 0;
}

// Fiber-local storage rather than TlsAlloc: like a POSIX key it calls the
// destructor with each ending thread's value, so emulated thread-locals
// are freed with their thread.
int pthread_key_create(pthread_key_t* key, void (*destructor)(void*)) {
  const DWORD index = FlsAlloc(reinterpret_cast<PFLS_CALLBACK_FUNCTION>(destructor));
  if (index == FLS_OUT_OF_INDEXES) return EAGAIN;
  *key = index;
  return 0;
}

void* pthread_getspecific(pthread_key_t key) { return FlsGetValue(key); }

int pthread_setspecific(pthread_key_t key, const void* value) {
  return FlsSetValue(key, const_cast<void*>(value)) ? 0 : ENOMEM;
}

// The runtime's mutexes are statically initialised, as -1
// (PTHREAD_MUTEX_INITIALIZER); on first use that becomes an SRW lock,
// which starts as 0 and is pointer-sized like the mutex.
static PSRWLOCK Lock(pthread_mutex_t* mutex) {
  InterlockedCompareExchangePointer(reinterpret_cast<void**>(mutex), nullptr,
                                    reinterpret_cast<void*>(PTHREAD_MUTEX_INITIALIZER));
  return reinterpret_cast<PSRWLOCK>(mutex);
}

int pthread_mutex_init(pthread_mutex_t* mutex, const pthread_mutexattr_t*) {
  *mutex = 0;  // SRWLOCK_INIT
  return 0;
}

int pthread_mutex_destroy(pthread_mutex_t*) { return 0; }  // an SRW lock holds nothing

int pthread_mutex_lock(pthread_mutex_t* mutex) {
  AcquireSRWLockExclusive(Lock(mutex));
  return 0;
}

int pthread_mutex_unlock(pthread_mutex_t* mutex) {
  ReleaseSRWLockExclusive(Lock(mutex));
  return 0;
}

}  // extern "C"
