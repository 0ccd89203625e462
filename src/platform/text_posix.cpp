// Linux stand-in: the system's ANSI code page is taken to be 1251, the code
// page the program's data is written in.
#include "platform/cp1251.h"
#include "platform/text.h"

std::string AnsiLowerCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(cp1251::ToLower(static_cast<unsigned char>(c)));
  return result;
}

bool SameTextIgnoreCase(std::string_view a, std::string_view b) { return AnsiLowerCase(a) == AnsiLowerCase(b); }

std::wstring AnsiToWide(std::string_view text) {
  std::wstring result;
  for (const char c : text) result += static_cast<wchar_t>(cp1251::ToUnicode(static_cast<unsigned char>(c)));
  return result;
}

std::string WideToAnsi(std::wstring_view text) {
  std::string result;
  for (const wchar_t c : text) result += static_cast<char>(cp1251::FromUnicode(static_cast<char32_t>(c)).value_or('?'));
  return result;
}

std::string WideToUtf8(std::wstring_view text) {
  std::string result;
  for (const wchar_t c : text) cp1251::AppendUtf8(result, static_cast<char32_t>(c));
  return result;
}
