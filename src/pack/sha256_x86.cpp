// The compression on the SHA extensions of x86 processors (SHA-NI): four
// rounds per pair of sha256rnds2, the message schedule in sha256msg1/2.
// Compiled for those instructions function by function, and called only
// after the processor has said it has them.
#include "pack/sha256_compress.h"

#if defined(__x86_64__) || defined(__i386__)

#include <cpuid.h>
#include <immintrin.h>

#include <cstdint>
#include <utility>

namespace sha256 {
namespace {

#define SHA_TARGET __attribute__((target("sha,sse4.1,ssse3")))

struct Rounds {
  __m128i abef, cdgh;
  __m128i w[4];  // the message words of the last four groups of four rounds

  // Group `g` of four rounds; it also advances the message schedule: the
  // words of group g + 1 are completed here, those of g + 3 begun.
  template <int g>
  SHA_TARGET inline void Group() {
    __m128i& current = w[g % 4];
    __m128i message =
        _mm_add_epi32(current, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kRoundConstants + 4 * g)));
    cdgh = _mm_sha256rnds2_epu32(cdgh, abef, message);
    if constexpr (g >= 3 && g <= 14) {
      __m128i& next = w[(g + 1) % 4];
      next = _mm_add_epi32(next, _mm_alignr_epi8(current, w[(g + 3) % 4], 4));
      next = _mm_sha256msg2_epu32(next, current);
    }
    message = _mm_shuffle_epi32(message, 0x0E);
    abef = _mm_sha256rnds2_epu32(abef, cdgh, message);
    if constexpr (g >= 1 && g <= 12) {
      __m128i& previous = w[(g + 3) % 4];
      previous = _mm_sha256msg1_epu32(previous, current);
    }
  }

  template <int... g>
  SHA_TARGET inline void All(std::integer_sequence<int, g...>) {
    (Group<g>(), ...);
  }
};

SHA_TARGET void CompressShaNi(uint32_t state[8], const uint8_t* blocks, size_t count) {
  const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bll, 0x0405060700010203ll);
  // The instructions want the state as ABEF and CDGH.
  __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state));
  __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4));
  const __m128i cdab = _mm_shuffle_epi32(dcba, 0xB1);
  const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1B);
  Rounds r;
  r.abef = _mm_alignr_epi8(cdab, efgh, 8);
  r.cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);

  for (; count > 0; --count, blocks += 64) {
    // The rounds wait on every load, and the processor's own prefetch runs
    // too short a way ahead of them when the bytes come from memory or
    // from another core, as the installer's do (the writing thread filled
    // them): asking for the line 2 KiB ahead took 512 MiB from memory from
    // 1.59 to 1.70 GB/s, and a checked install of it 9% less time under
    // Wine. A prefetch past the end never faults.
    _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(blocks) + 2048), _MM_HINT_T0);
    const __m128i abefBefore = r.abef, cdghBefore = r.cdgh;
    for (int i = 0; i < 4; ++i) {
      r.w[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16 * i)), byteSwap);
    }
    r.All(std::make_integer_sequence<int, 16>());
    r.abef = _mm_add_epi32(r.abef, abefBefore);
    r.cdgh = _mm_add_epi32(r.cdgh, cdghBefore);
  }

  const __m128i feba = _mm_shuffle_epi32(r.abef, 0x1B);
  const __m128i dchg = _mm_shuffle_epi32(r.cdgh, 0xB1);
  dcba = _mm_blend_epi16(feba, dchg, 0xF0);
  hgfe = _mm_alignr_epi8(dchg, feba, 8);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state), dcba);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), hgfe);
}

bool HasShaExtensions() {
  unsigned eax, ebx, ecx, edx;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return false;
  const bool ssse3 = ecx & (1u << 9), sse41 = ecx & (1u << 19);
  if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return false;
  const bool sha = ebx & (1u << 29);
  return ssse3 && sse41 && sha;
}

}  // namespace

Compress ShaExtensionsCompress() { return HasShaExtensions() ? &CompressShaNi : nullptr; }

}  // namespace sha256

#else

namespace sha256 {
Compress ShaExtensionsCompress() { return nullptr; }
}  // namespace sha256

#endif
