// Code page 1251 (Cyrillic), the text encoding of the data file: its names
// and its options item are 1251 bytes whatever the system's own code page
// is, so they are decoded and compared by these rules everywhere.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cp1251 {

char32_t ToUnicode(unsigned char byte);
std::optional<unsigned char> FromUnicode(char32_t code);

// Every byte has a meaning (0x98, unassigned, passes through as U+0098, as
// Windows does), so decoding never fails and encoding it again gives the
// same bytes.
std::string ToUtf8(std::string_view bytes);
// Nullopt when the text is not valid UTF-8 or holds a character the code
// page cannot represent.
std::optional<std::string> FromUtf8(std::string_view utf8);

// Lower-cases UTF-8 text as Windows lower-cases 1251 bytes: the Latin and
// Cyrillic capitals of the code page (Ё, Ђ, Ї... included) fold, every
// other character stays as it is.
std::string LowerCase(std::string_view utf8);
bool SameTextIgnoreCase(std::string_view a, std::string_view b);

}  // namespace cp1251
