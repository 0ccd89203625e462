/*
 * Implements SHA-256. Sha256 buffers input into 64-byte blocks and hands whole blocks to a
 * compression function: the portable one, or the SHA-extensions one that BestCompress picks on
 * first use. Final pads the message and writes the state out big-endian. Of and HexDigest wrap
 * one-shot hashing and its lower-case hex text.
 */
#include "pack/sha256.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "pack/sha256_compress.h"

namespace sha256 {

const uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

namespace {

// Called only with n between 2 and 25, so neither shift reaches 32.
constexpr uint32_t Rotate(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

uint32_t BigEndian32(const uint8_t* bytes) {
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

}  // namespace

// Expands each block's 16 big-endian words into the 64-word schedule, runs 64 rounds over a copy
// of the state and adds the result back, with all sums wrapping modulo 2^32.
void CompressPortable(uint32_t state[8], const uint8_t* blocks, size_t count) {
  for (; count > 0; --count, blocks += 64) {
    uint32_t w[64];
    for (int t = 0; t < 16; ++t) w[t] = BigEndian32(blocks + 4 * t);
    for (int t = 16; t < 64; ++t) {
      const uint32_t s0 = Rotate(w[t - 15], 7) ^ Rotate(w[t - 15], 18) ^ (w[t - 15] >> 3);
      const uint32_t s1 = Rotate(w[t - 2], 17) ^ Rotate(w[t - 2], 19) ^ (w[t - 2] >> 10);
      w[t] = w[t - 16] + s0 + w[t - 7] + s1;
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    for (int t = 0; t < 64; ++t) {
      const uint32_t t1 =
          h + (Rotate(e, 6) ^ Rotate(e, 11) ^ Rotate(e, 25)) + ((e & f) ^ (~e & g)) + kRoundConstants[t] + w[t];
      const uint32_t t2 = (Rotate(a, 2) ^ Rotate(a, 13) ^ Rotate(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
      h = g, g = f, f = e, e = d + t1, d = c, c = b, b = a, a = t1 + t2;
    }
    state[0] += a, state[1] += b, state[2] += c, state[3] += d;
    state[4] += e, state[5] += f, state[6] += g, state[7] += h;
  }
}

}  // namespace sha256

namespace {

constexpr uint32_t kInitialState[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                       0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// Decided on first use, whenever that is (a hash may be made during
// another file's static initialisation), and on any thread: threads that
// race here all find the same answer.
std::atomic<sha256::Compress> bestCompress{nullptr};

sha256::Compress BestCompress() {
  // Relaxed order is enough because the pointer is the only shared value, and any thread that
  // finds none computes and stores the same one.
  sha256::Compress best = bestCompress.load(std::memory_order_relaxed);
  if (!best) {
    const sha256::Compress extensions = sha256::ShaExtensionsCompress();
    best = extensions ? extensions : &sha256::CompressPortable;
    bestCompress.store(best, std::memory_order_relaxed);
  }
  return best;
}

}  // namespace

// Engine::Portable never consults the SHA-extensions choice.
Sha256::Sha256(Engine engine) : compress_(engine == Engine::Best ? BestCompress() : &sha256::CompressPortable) {
  std::memcpy(state_, kInitialState, sizeof state_);
}

bool Sha256::UsesShaExtensions() { return BestCompress() != &sha256::CompressPortable; }

void Sha256::Update(const void* bytes, size_t count) {
  auto* in = static_cast<const uint8_t*>(bytes);
  total_ += count;
  // Input first tops up a partial block, and if that block is still not full, everything is kept
  // and nothing is compressed. Whole blocks then go straight from the caller's bytes, and the
  // remainder, under 64 bytes, waits in pending_.
  if (pendingSize_ > 0) {
    const size_t take = std::min(count, sizeof pending_ - pendingSize_);
    std::memcpy(pending_ + pendingSize_, in, take);
    pendingSize_ += take, in += take, count -= take;
    if (pendingSize_ < sizeof pending_) return;
    compress_(state_, pending_, 1);
    pendingSize_ = 0;
  }
  if (const size_t blocks = count / 64; blocks > 0) {
    compress_(state_, in, blocks);
    in += blocks * 64, count -= blocks * 64;
  }
  std::memcpy(pending_, in, count);
  pendingSize_ = count;
}

Sha256Digest Sha256::Final() {
  // Padding: a one bit, zeros, and the message length in bits, big-endian,
  // ending a block.
  const uint64_t bits = total_ * 8;
  // bits is taken before Update adds the padding to total_. With 55 bytes pending, the tail is 9
  // bytes (0x80 plus 8 length bytes) and completes the block. From 56 on the length no longer
  // fits, so the tail is 128 minus pendingSize_ bytes and ends a second block, for example 72
  // bytes for 56 pending.
  uint8_t tail[128] = {0x80};
  const size_t tailSize = (pendingSize_ < 56 ? 64 : 128) - pendingSize_;
  for (int i = 0; i < 8; ++i) tail[tailSize - 1 - i] = static_cast<uint8_t>(bits >> (8 * i));
  Update(tail, tailSize);
  Sha256Digest digest;
  // Each state word becomes four bytes, most significant first.
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 4; ++j) digest[4 * i + j] = static_cast<uint8_t>(state_[i] >> (24 - 8 * j));
  }
  return digest;
}

Sha256Digest Sha256::Of(std::string_view bytes) {
  Sha256 hash;
  hash.Update(bytes);
  return hash.Final();
}

std::string HexDigest(const Sha256Digest& digest) {
  constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  // High nibble first, so byte 0xA3 gives "a3" and a digest gives 64 characters.
  for (const uint8_t byte : digest) text += {kHex[byte >> 4], kHex[byte & 15]};
  return text;
}
