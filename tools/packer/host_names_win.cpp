#include <windows.h>

#include "host_names.h"
#include "platform/text.h"

namespace {

std::optional<std::string> ToAnsi(const std::wstring& wide) {
  if (wide.empty()) return std::string();
  BOOL lossy = FALSE;
  const int size = static_cast<int>(wide.size());
  std::string ansi(WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0, nullptr, &lossy),
                   '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, ansi.data(), static_cast<int>(ansi.size()),
                      nullptr, &lossy);
  if (lossy) return std::nullopt;
  return ansi;
}

}  // namespace

std::optional<std::string> StoredName(const std::filesystem::path& relative) {
  std::wstring wide = relative.wstring();
  for (wchar_t& c : wide) {
    if (c == L'/') c = L'\\';
  }
  return ToAnsi(wide);
}

std::filesystem::path HostPathOf(const std::filesystem::path& folder, std::string_view storedName) {
  return folder / AnsiToWide(storedName);
}

std::string ReaderPath(const std::filesystem::path& path) {
  return ToAnsi(std::filesystem::absolute(path).wstring()).value_or(std::string());
}

std::string Printable(std::string_view storedName) { return std::string(storedName); }
