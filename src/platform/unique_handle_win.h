// One owning wrapper for every kind of system handle: movable, not
// copyable, closed by its traits when it goes out of scope.
#pragma once

#include <windows.h>

#include <utility>

#include "platform/system_calls_win.h"

// Traits gives the handle type, the value meaning none, and how to close. A call's failure value
// must match its traits: a CreateFile result wrapped in UniqueHandle would treat
// INVALID_HANDLE_VALUE as a live handle.
template <typename Traits>
class Unique {
 public:
  using Handle = typename Traits::Handle;

  Unique() = default;
  explicit Unique(Handle handle) : handle_(handle) {}
  Unique(Unique&& other) noexcept : handle_(other.release()) {}
  // Self-move works: release empties other, which is this, so reset finds nothing to close and
  // stores the handle back.
  Unique& operator=(Unique&& other) noexcept {
    reset(other.release());
    return *this;
  }
  Unique(const Unique&) = delete;
  Unique& operator=(const Unique&) = delete;
  ~Unique() { reset(); }

  Handle get() const { return handle_; }
  // True for any value other than the traits' invalid one.
  explicit operator bool() const { return handle_ != Traits::Invalid(); }
  Handle release() { return std::exchange(handle_, Traits::Invalid()); }
  // The held handle is closed before the new one is stored, so the new one must differ from it.
  void reset(Handle handle = Traits::Invalid()) {
    if (*this) Traits::Close(handle_);
    handle_ = handle;
  }

 private:
  Handle handle_ = Traits::Invalid();
};

struct FileHandleTraits {
  using Handle = HANDLE;
  static Handle Invalid() { return INVALID_HANDLE_VALUE; }
  // Each kind has its own closing call: this one goes through the win32 wrapper, find handles use
  // FindClose, GDI objects DeleteObject.
  static void Close(Handle h) { win32::CloseHandle(h); }
};
using UniqueFile = Unique<FileHandleTraits>;

// Kernel objects whose functions return NULL on failure: processes,
// threads, pipes, jobs.
struct KernelObjectTraits {
  using Handle = HANDLE;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle h) { win32::CloseHandle(h); }
};
using UniqueHandle = Unique<KernelObjectTraits>;

struct FindHandleTraits {
  using Handle = HANDLE;
  static Handle Invalid() { return INVALID_HANDLE_VALUE; }
  static void Close(Handle h) { FindClose(h); }
};
using UniqueFind = Unique<FindHandleTraits>;

// GDI objects such as fonts report failure as null and are freed with DeleteObject.
struct GdiObjectTraits {
  using Handle = HGDIOBJ;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle h) { DeleteObject(h); }
};
using UniqueGdiObject = Unique<GdiObjectTraits>;
