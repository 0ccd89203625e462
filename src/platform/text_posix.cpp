// Linux stand-in: wchar_t holds whole characters here, and lower-casing
// follows the data file's code page, which covers the texts the tests use.
#include <cstring>

#include "platform/cp1251.h"
#include "platform/text.h"
#include "platform/utf8.h"

std::wstring Utf8ToWide(std::string_view text) {
  std::wstring result;
  for (size_t at = 0; at < text.size();) result += static_cast<wchar_t>(utf8::Next(text, at).value_or(U'\uFFFD'));
  return result;
}

std::string WideToUtf8(std::wstring_view text) {
  std::string result;
  for (const wchar_t c : text) utf8::Append(result, static_cast<char32_t>(c));
  return result;
}

std::string LowerCase(std::string_view text) { return cp1251::LowerCase(text); }

std::string UserLanguageTag() { return {}; }

std::string SystemErrorText(unsigned long code, std::string_view) { return std::strerror(static_cast<int>(code)); }
