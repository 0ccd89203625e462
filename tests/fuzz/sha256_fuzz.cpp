// Our SHA-256 against OpenSSL's on any bytes, fed in pieces of changing
// sizes (the first byte sets them), on both engines.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <openssl/sha.h>

#include "pack/sha256.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  size_t piece = data[0] % 131 + 1;
  ++data, --size;
  uint8_t expected[SHA256_DIGEST_LENGTH];
  SHA256(data, size, expected);
  for (const Sha256::Engine engine : {Sha256::Engine::Best, Sha256::Engine::Portable}) {
    Sha256 hash(engine);
    for (size_t at = 0; at < size; at += piece, piece = piece * 7 % 193 + 1) {
      hash.Update(data + at, std::min(piece, size - at));
    }
    if (std::memcmp(hash.Final().data(), expected, sizeof expected) != 0) __builtin_trap();
  }
  return 0;
}
