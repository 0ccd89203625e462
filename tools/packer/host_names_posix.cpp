#include "host_names.h"
#include "platform/cp1251.h"
#include "platform/host_path_posix.h"

std::optional<std::string> StoredName(const std::filesystem::path& relative) {
  std::string name;
  for (const auto& component : relative) {
    const auto ansi = cp1251::FromUtf8(component.string());
    if (!ansi) return std::nullopt;
    name += (name.empty() ? "" : "\\") + *ansi;
  }
  return name;
}

std::filesystem::path HostPathOf(const std::filesystem::path& folder, std::string_view storedName) {
  std::filesystem::path path = folder;
  std::string utf8 = cp1251::ToUtf8(storedName);
  for (char& c : utf8) {
    if (c == '\\') c = '/';
  }
  return path / utf8;
}

std::string ReaderPath(const std::filesystem::path& path) {
  return WindowsPath(std::filesystem::absolute(path).string());
}

std::string Printable(std::string_view storedName) { return cp1251::ToUtf8(storedName); }
