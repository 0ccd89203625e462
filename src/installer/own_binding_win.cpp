#include "installer/own_binding_win.h"

#include <cstddef>

namespace {

// In a section of its own, where the packer finds it by name. As built it
// holds only the marker. Volatile: the packer changes it after the
// compiler has seen it, so its value must be read, never assumed.
__attribute__((section(".setupid"), used)) const volatile unsigned char kBlock[binding::kBlockSize] = {
    'S', 'e', 't', 'u', 'p', ' ', 'b', 'i', 'n', 'd', 'i', 'n', 'g', ' ', 'v', '1'};
static_assert(binding::kMarker.size() == 16);

}  // namespace

Binding OwnBinding() {
  unsigned char block[binding::kBlockSize];
  for (size_t i = 0; i < sizeof block; ++i) block[i] = kBlock[i];
  Binding own;
  binding::Parse(block, own);
  return own;
}
