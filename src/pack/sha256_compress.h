// The block functions behind Sha256, apart so that each can be tested
// against the other and against a reference.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sha256 {

extern const uint32_t kRoundConstants[64];

void CompressPortable(uint32_t state[8], const uint8_t* blocks, size_t count);
// Null when the processor has no SHA extensions (or is not x86).
using Compress = void (*)(uint32_t state[8], const uint8_t* blocks, size_t count);
Compress ShaExtensionsCompress();

}  // namespace sha256
