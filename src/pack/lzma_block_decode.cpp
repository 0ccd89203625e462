#include <string>

#include "pack/format.h"
#include "pack/lzma_block.h"

#define WIN32_LEAN_AND_MEAN
#include <LzmaDec.h>

#include "pack/lzma_allocator.h"

namespace {

// Packed bytes are read in pieces of this size: a block's input never sits
// in memory whole, and its reader sees its plain bytes come about every
// half a MiB.
constexpr size_t kInputPiece = 64 << 10;

// The coder's tables hold 1846 + 0x300 << (lc + lp) entries of two bytes;
// the packer uses lc + lp = 3. A block that asks for more than 4 is
// refused, so that no block takes more than 28 KiB of them.
constexpr unsigned kMaxContextBits = 4;

class Decoder {
 public:
  Decoder() { LzmaDec_Construct(&state_); }
  ~Decoder() { LzmaDec_FreeProbs(&state_, &lzmaAllocator); }
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;
  CLzmaDec* operator->() { return &state_; }
  CLzmaDec* get() { return &state_; }

 private:
  CLzmaDec state_;
};

}  // namespace

bool DecodeLzmaBlock(const PackedBytes& packed, char* plain, size_t plainSize, const DecodedSoFar& onDecoded) {
  std::string input(kInputPiece, '\0');
  unsigned char properties[format::kLzmaPropertiesSize] = {};
  if (packed(reinterpret_cast<char*>(properties), sizeof properties) != sizeof properties) return false;
  const unsigned lc = properties[0] % 9, lp = properties[0] / 9 % 5;
  if (lc + lp > kMaxContextBits) return false;
  Decoder decoder;
  if (LzmaDec_AllocateProbs(decoder.get(), properties, sizeof properties, &lzmaAllocator) != SZ_OK) return false;
  // The plain bytes are the coder's whole dictionary: it decodes in place.
  decoder->dic = reinterpret_cast<Byte*>(plain);
  decoder->dicBufSize = plainSize;
  LzmaDec_Init(decoder.get());
  while (decoder->dicPos < plainSize) {
    const size_t got = packed(input.data(), input.size());
    if (got == 0) return false;  // the block ends before its plain bytes do
    SizeT used = got;
    ELzmaStatus status;
    // A damaged block stops at its first error, unread to its end.
    if (LzmaDec_DecodeToDic(decoder.get(), plainSize, reinterpret_cast<const Byte*>(input.data()), &used,
                            LZMA_FINISH_ANY, &status) != SZ_OK) {
      return false;
    }
    if (onDecoded) onDecoded(decoder->dicPos);
  }
  return true;
}
