/*
 * Splits DER elements off the front of a byte view in place: TakeElement parses the tag and the
 * short- or long-form length into views of the element and its content, and Expect requires a
 * given tag or throws.
 */
#include "der.h"

#include "platform/failure.h"

bool TakeElement(std::string_view& rest, DerElement& element) {
  if (rest.size() < 2) return false;
  const auto byte = [&](size_t at) { return static_cast<uint8_t>(rest[at]); };
  size_t header = 2, length = byte(1);
  if (length & 0x80) {
    const size_t octets = length & 0x7F;
    if (octets == 0 || octets > 4 || rest.size() < 2 + octets) return false;  // indefinite, or beyond 4 GiB
    length = 0;
    // For example, 0x82 0x01 0x00 reads two octets, giving length 256 and header 4.
    for (size_t i = 0; i < octets; ++i) length = length << 8 | byte(2 + i);
    header += octets;
  }
  if (length > rest.size() - header) return false;
  element = {byte(0), rest.substr(0, header + length), rest.substr(header, length)};
  rest.remove_prefix(header + length);
  return true;
}

std::string_view Expect(std::string_view& rest, uint8_t tag) {
  DerElement element;
  if (!TakeElement(rest, element) || element.tag != tag) {
    throw Failure("the signature is not PKCS#7 as Authenticode makes it");
  }
  return element.content;
}
