// Win32 calls that write a string into the caller's buffer and, when it is
// too small, return the size they need instead of the length they wrote.
#pragma once

#include <windows.h>

#include <string>

// Calls `fill(buffer, size)` with a buffer that grows until the string
// fits, and returns the string; empty when the call fails (returns 0).
template <typename Fill>
std::wstring StringFromSystem(Fill fill) {
  std::wstring buffer(MAX_PATH + 1, L'\0');
  for (;;) {
    const DWORD length = fill(buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length < buffer.size()) {
      buffer.resize(length);
      return buffer;
    }
    buffer.resize(length);
  }
}
