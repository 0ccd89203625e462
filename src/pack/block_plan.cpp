#include "pack/block_plan.h"

#include "platform/cp1251.h"

namespace {

// What names of one run share: the name in lower case without its digits.
std::string RunKey(const std::string& name) {
  std::string key;
  for (const char c : cp1251::LowerCase(name)) {
    if (c < '0' || c > '9') key += c;
  }
  return key;
}

}  // namespace

std::vector<bool> BlockBreaks(const std::vector<PlannedEntry>& entries, uint64_t blockSize) {
  std::vector<bool> breaks(entries.size(), false);
  uint64_t filled = 0;  // of the block being filled
  std::string key;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (std::string next = RunKey(entries[i].name); i == 0 || next != key) {
      key = std::move(next);
      uint64_t run = 0;
      for (size_t j = i; j < entries.size() && (j == i || RunKey(entries[j].name) == key); ++j) run += entries[j].size;
      if (filled > 0 && filled + run > blockSize && run <= blockSize) {
        breaks[i] = true;
        filled = 0;
      }
    }
    filled = (filled + entries[i].size) % blockSize;
  }
  return breaks;
}
