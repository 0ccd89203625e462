// The LZMA SDK's coders take their memory through an ISzAlloc: ours hands
// them the C runtime's heap. Included after the SDK's own header.
#pragma once

#include <cstdlib>

inline void* LzmaAllocate(void*, size_t size) { return std::malloc(size); }
inline void LzmaFree(void*, void* address) { std::free(address); }
inline ISzAlloc lzmaAllocator = {LzmaAllocate, LzmaFree};
