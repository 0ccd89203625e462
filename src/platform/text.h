// Text inside the program is UTF-8 in std::string; the system's wide API
// takes UTF-16. These are the one crossing between the two, used at the
// edge only.
#pragma once

#include <string>
#include <string_view>

std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);

// Lower-cases with the system's rules for any script: for the program's own
// file name. The data file's names follow cp1251::LowerCase instead.
std::string LowerCase(std::string_view text);

// The system's own words for one of its error codes (GetLastError on
// Windows, errno elsewhere) in the language of `languageTag` ("de",
// "pt-BR"); empty when the system has none in that language, so that a
// message never mixes two.
std::string SystemErrorText(unsigned long code, std::string_view languageTag);

// The language of the user's Windows, the one its own dialogs speak
// (GetUserDefaultUILanguage), as a tag: "de-DE", "zh-TW". Empty where
// there is none to ask (the Linux stand-in).
std::string UserLanguageTag();
