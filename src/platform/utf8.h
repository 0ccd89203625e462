// UTF-8, the program's one representation of text, coded by hand so that
// the portable core behaves the same on every build.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace utf8 {

// Decodes one character at `at`, advancing it past what was read; nullopt
// for a malformed sequence (an overlong form, a surrogate, a cut-off end).
std::optional<char32_t> Next(std::string_view text, size_t& at);

void Append(std::string& out, char32_t code);

bool IsValid(std::string_view text);

// The number of characters in a valid text.
size_t Length(std::string_view text);
// What follows the first `count` characters.
std::string_view SkipCharacters(std::string_view text, size_t count);

}  // namespace utf8
