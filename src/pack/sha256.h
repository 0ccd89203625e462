// SHA-256, as the data file's checksums use it. The compression runs on
// the processor's SHA extensions where it has them (chosen once, at run
// time) and on portable code elsewhere: the system's own hash is several
// times slower under Wine, and the check must cost the user almost nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using Sha256Digest = std::array<uint8_t, 32>;

class Sha256 {
 public:
  enum class Engine { Best, Portable };

  explicit Sha256(Engine engine = Engine::Best);

  void Update(const void* bytes, size_t count);
  void Update(std::string_view bytes) { Update(bytes.data(), bytes.size()); }
  // The digest of everything added; the object is spent afterwards.
  Sha256Digest Final();

  static Sha256Digest Of(std::string_view bytes);
  // Whether Engine::Best runs on the processor's SHA extensions.
  static bool UsesShaExtensions();

 private:
  void (*compress_)(uint32_t state[8], const uint8_t* blocks, size_t count);
  uint32_t state_[8];
  uint8_t pending_[64];
  size_t pendingSize_ = 0;
  uint64_t total_ = 0;
};

// Lower-case hexadecimal, as sha256sum prints it.
std::string HexDigest(const Sha256Digest& digest);
