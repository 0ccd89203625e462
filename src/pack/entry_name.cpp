#include "pack/entry_name.h"

#include <array>
#include <string>

#include "platform/text.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsForbiddenCharacter(char c) {
  return static_cast<unsigned char>(c) < 0x20 || std::string_view("<>:\"|?*").find(c) != std::string_view::npos;
}

// The device names are matched character by character: the superscript
// digits (COM¹) take two bytes in UTF-8.
bool IsDeviceName(std::string_view component) {
  std::wstring base = Utf8ToWide(component.substr(0, component.find('.')));
  while (!base.empty() && base.back() == L' ') base.pop_back();
  for (wchar_t& c : base) {
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  }
  static constexpr std::array<std::wstring_view, 6> kFixed = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
  for (const std::wstring_view device : kFixed) {
    if (base == device) return true;
  }
  const std::wstring_view port = std::wstring_view(base).substr(0, 3);
  if (base.size() != 4 || (port != L"COM" && port != L"LPT")) return false;
  const wchar_t digit = base[3];
  return (digit >= L'1' && digit <= L'9') || digit == L'\u00B9' || digit == L'\u00B2' || digit == L'\u00B3';
}

bool IsSafeComponent(std::string_view component) {
  if (component.empty() || component.back() == '.' || component.back() == ' ') return false;
  for (const char c : component) {
    if (IsForbiddenCharacter(c)) return false;
  }
  return !IsDeviceName(component);
}

}  // namespace

bool IsSafeEntryName(std::string_view name) {
  // A leading separator makes an empty first component, so rooted and UNC
  // names fail below like "a\\b"; drive letters fail on their colon.
  while (true) {
    size_t end = 0;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    if (!IsSafeComponent(name.substr(0, end))) return false;
    if (end == name.size()) return true;
    name.remove_prefix(end + 1);
  }
}
