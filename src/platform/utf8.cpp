/*
 * Decodes and encodes UTF-8 by hand. Next reads one character and rejects malformed sequences,
 * IsValid runs Next over the whole text, and Append writes a code point as one to four bytes.
 * Length and SkipCharacters count characters by their lead bytes without decoding, so they rely on
 * valid input.
 */
#include "platform/utf8.h"

namespace utf8 {

std::optional<char32_t> Next(std::string_view text, size_t& at) {
  // at must be below text.size() on entry; the lead byte is consumed even when the sequence proves
  // malformed.
  const auto lead = static_cast<unsigned char>(text[at++]);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t code = 0;
  char32_t least = 0;
  // The lead's high bits give the length: 110xxxxx takes one continuation byte, 1110xxxx two,
  // 11110xxx three. A stray continuation byte, or 0xF8 and above, is rejected. least is the
  // smallest code point that needs this length.
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, code = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, code = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, code = lead & 0x07, least = 0x10000;
  } else {
    return std::nullopt;
  }
  for (int i = 0; i < extra; ++i) {
    if (at >= text.size()) return std::nullopt;
    const auto next = static_cast<unsigned char>(text[at]);
    // A byte that is not a continuation ends the sequence; at stays on it.
    if ((next & 0xC0) != 0x80) return std::nullopt;
    ++at;
    code = (code << 6) | (next & 0x3F);
  }
  // Rejects overlong forms (C0 80 decodes to 0, below least 0x80), values past U+10FFFF (F4 90 80
  // 80 gives 0x110000), and surrogates.
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
  return code;
}

// Expects a valid code point; for example, U+00E9 becomes C3 A9.
void Append(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

bool IsValid(std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    if (!Next(text, at)) return false;
  }
  return true;
}

size_t Length(std::string_view text) {
  size_t length = 0;
  // Counts each byte that is not a continuation byte, so each character counts once, whatever its
  // length.
  for (const char c : text) length += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return length;
}

std::string_view SkipCharacters(std::string_view text, size_t count) {
  size_t at = 0;
  for (; at < text.size(); ++at) {
    // count-- tests before decrementing, so count 0 stops at the first lead byte and returns the
    // whole text, and count 1 stops at the second. A count past the end returns an empty view.
    if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && count-- == 0) break;
  }
  return text.substr(at);
}

}  // namespace utf8
