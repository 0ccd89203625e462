#include "pack/format.h"
#include "pack/lzma_block.h"

#define WIN32_LEAN_AND_MEAN
#include <LzmaEnc.h>

#include "pack/lzma_allocator.h"

std::string EncodeLzmaBlock(std::string_view plain) {
  // The coder's normal mode with its binary-tree match finder: on a payload
  // of 64-bit programs, text and images it packed 8 % smaller than its
  // fast mode, at a third of its speed; twice as many fast bytes gained
  // 0.6 % for a fifth more time (README: "Compression").
  CLzmaEncProps properties;
  LzmaEncProps_Init(&properties);
  properties.level = 5;
  properties.dictSize = static_cast<UInt32>(format::kMaxBlockSize);
  properties.reduceSize = static_cast<UInt32>(plain.size());
  properties.numThreads = 1;
  // Anything not smaller than the plain bytes is stored instead: the coder
  // need not write more.
  std::string packed(plain.size(), '\0');
  if (packed.size() <= format::kLzmaPropertiesSize) return {};
  SizeT packedSize = packed.size() - format::kLzmaPropertiesSize;
  SizeT propertiesSize = format::kLzmaPropertiesSize;
  const SRes result = LzmaEncode(reinterpret_cast<Byte*>(packed.data() + format::kLzmaPropertiesSize), &packedSize,
                                 reinterpret_cast<const Byte*>(plain.data()), plain.size(), &properties,
                                 reinterpret_cast<Byte*>(packed.data()), &propertiesSize, 0, nullptr, &lzmaAllocator,
                                 &lzmaAllocator);
  // Whatever kept the coder from finishing (no room, no memory), the block
  // stored is as right, only larger.
  if (result != SZ_OK) return {};
  packed.resize(format::kLzmaPropertiesSize + packedSize);
  if (packed.size() >= plain.size()) return {};
  return packed;
}
