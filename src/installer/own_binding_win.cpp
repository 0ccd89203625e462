#include "installer/own_binding_win.h"

#include <cstddef>

namespace {

// In a section of its own, where the packer finds it by name. As built it
// holds only the marker. Volatile: the packer changes it after the
// compiler has seen it, so its value must be read, never assumed.
__attribute__((section(".setupid"), used)) const volatile unsigned char kBlock[binding::kBlockCapacity] = {
    'S', 'e', 't', 'u', 'p', ' ', 'b', 'i', 'n', 'd', 'i', 'n', 'g', ' ', 'v', '1'};
static_assert(binding::kMarker.size() == 16);

}  // namespace

Binding OwnBinding() {
  unsigned char block[binding::kBlockCapacity];
  for (size_t i = 0; i < sizeof block; ++i) block[i] = kBlock[i];
  Binding own;
  // Only a block changed after packing fails to parse: such a program
  // finds no data file of its own rather than taking any.
  if (!binding::Parse(block, sizeof block, own)) own = Binding{BindingKind::Bound};
  return own;
}
