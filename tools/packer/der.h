// Just enough of DER to walk a PKCS#7 signature: the elements, each a tag,
// a length and its content, read without copying.
#pragma once

#include <cstdint>
#include <string_view>

struct DerElement {
  uint8_t tag = 0;
  std::string_view whole;    // tag, length and content
  std::string_view content;  // the content alone
};

// Takes the element at the start of `rest` off it; false when `rest` does
// not start with a whole, definite-length element.
bool TakeElement(std::string_view& rest, DerElement& element);

// The content of the element at the start of `rest`, which must carry
// `tag`; the element is taken off. Throws Failure("the signature is not
// PKCS#7 as Authenticode makes it") when it does not.
std::string_view Expect(std::string_view& rest, uint8_t tag);

namespace der {
constexpr uint8_t kInteger = 0x02, kOctetString = 0x04, kOid = 0x06, kSequence = 0x30, kSet = 0x31;
constexpr uint8_t ContextSpecific(uint8_t number, bool constructed = true) {
  return static_cast<uint8_t>(0x80 | (constructed ? 0x20 : 0) | number);
}
}  // namespace der
