// One block of a compressed data file through LZMA (format.h): the LZMA
// SDK's coder behind two calls, so that its C headers stay in two files.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Gives the next packed bytes into `buffer`, at most `capacity`; 0 at the
// end of the block.
using PackedBytes = std::function<size_t(char* buffer, size_t capacity)>;

// How many plain bytes of the block are decoded so far, from its start.
using DecodedSoFar = std::function<void(size_t decoded)>;

// Decodes a block of exactly `plainSize` bytes into `plain`, front to
// back, telling `onDecoded` after each piece of input. Memory beyond
// `plain` stays small whatever the block claims: the coder's tables (at
// most 28 KiB, as its properties may ask) and one piece of input. False
// when the bytes are no LZMA block of that size.
bool DecodeLzmaBlock(const PackedBytes& packed, char* plain, size_t plainSize, const DecodedSoFar& onDecoded = {});

// The block's packed bytes; empty when they would not be smaller than
// `plain`, which is then better stored. The same bytes give the same
// result, on any machine and thread.
std::string EncodeLzmaBlock(std::string_view plain);
