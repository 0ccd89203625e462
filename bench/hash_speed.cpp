// The throughput of the data file's SHA-256, as the installer computes it:
// 512 MiB in pieces of 256 KiB, best of three. Built for Linux and for
// Windows (run under Wine), so that both figures come from one source.
//   hash_speed   prints "engine=... MB_s=N"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "pack/sha256.h"

int main() {
  const std::string piece(256 << 10, 'x');
  constexpr int kPieces = 2048;
  double best = 0;
  for (int round = 0; round < 3; ++round) {
    const auto start = std::chrono::steady_clock::now();
    Sha256 hash;
    for (int i = 0; i < kPieces; ++i) hash.Update(piece);
    hash.Final();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    best = std::max(best, piece.size() * double{kPieces} / seconds / 1e6);
  }
  std::printf("engine=%s MB_s=%.0f\n", Sha256::UsesShaExtensions() ? "sha-extensions" : "portable", best);
  return 0;
}
