// Where the blocks of a compressed data file end. Each block is packed on
// its own, so a file split across two, or a run of similar files (names
// that differ in their digits only: d3dx9_24.dll to d3dx9_43.dll) split
// across two, packs each part without the other. A run that fits one
// block but not what is left of the one being filled starts a new block:
// on a payload of programs, text and images, 3 % smaller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct PlannedEntry {
  std::string name;  // UTF-8, as stored
  uint64_t size = 0;
};

// For each entry, in order: whether the block being filled ends before it.
// Blocks also end wherever they reach `blockSize`.
std::vector<bool> BlockBreaks(const std::vector<PlannedEntry>& entries, uint64_t blockSize);
