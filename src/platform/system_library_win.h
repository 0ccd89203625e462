// Functions of system DLLs that only a few runs need, loaded on first use
// and from the system folder only.
#pragma once

#include <windows.h>

template <typename Function>
Function SystemFunction(const wchar_t* library, const char* nameOrOrdinal) {
  HMODULE module = LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  return reinterpret_cast<Function>(reinterpret_cast<void*>(module ? GetProcAddress(module, nameOrOrdinal) : nullptr));
}

// shell32 and ole32 bring a dozen more libraries with them, and only the
// folder picker and the shell actions after an installation need them.
template <typename Function>
Function Shell32(const char* nameOrOrdinal) {
  return SystemFunction<Function>(L"shell32.dll", nameOrOrdinal);
}
