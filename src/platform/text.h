// Text services of the system: ANSI lower-casing and comparison under the
// user's locale, and the conversion of ANSI bytes for the wide (UTF-16) API.
#pragma once

#include <string>
#include <string_view>

// Lower-cases with the system's ANSI rules (under code page 1251 the
// Cyrillic letters too).
std::string AnsiLowerCase(std::string_view text);

// True when the two texts are equal ignoring letter case, as the user's
// locale compares them.
bool SameTextIgnoreCase(std::string_view a, std::string_view b);

// Decodes ANSI bytes with the system's ANSI code page.
std::wstring AnsiToWide(std::string_view text);

// Encodes with the system's ANSI code page; characters it lacks become '?'.
std::string WideToAnsi(std::wstring_view text);

// UTF-8 form of a wide text, for consoles and logs.
std::string WideToUtf8(std::wstring_view text);
