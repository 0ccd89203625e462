// Code page 1251 (Cyrillic) without the operating system: what the Linux
// builds use where Windows would use its ANSI code page.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cp1251 {

char32_t ToUnicode(unsigned char byte);
std::optional<unsigned char> FromUnicode(char32_t code);

// Lower-cases one byte as Windows does under code page 1251: through its
// Unicode letter, so the Cyrillic capitals (including Ё, Ђ, Ї...) fold too.
unsigned char ToLower(unsigned char byte);

// UTF-8 to code page 1251; empty when the text is not valid UTF-8 or holds a
// character the code page cannot represent.
std::optional<std::string> FromUtf8(std::string_view utf8);
std::string ToUtf8(std::string_view bytes);

// Appends the UTF-8 form of one Unicode character.
void AppendUtf8(std::string& out, char32_t code);

}  // namespace cp1251
