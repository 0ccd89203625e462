/*
 * Translates between host paths and the data file's names (UTF-8 with '\' between folders),
 * passing UTF-8 through char8_t strings so that paths are read and built as UTF-8, and reads whole
 * files in binary, throwing Failure when one cannot be opened.
 */
#include "host_names.h"

#include <fstream>
#include <iterator>

#include "platform/failure.h"

std::string RelativeName(const std::filesystem::path& relative) {
  std::string name;
  // Components are joined by '\': the relative path docs/a.txt gives docs\a.txt, with no separator
  // before the first.
  for (const auto& component : relative) name += (name.empty() ? "" : "\\") + Printable(component);
  return name;
}

std::filesystem::path HostPathOf(const std::filesystem::path& folder, std::string_view storedName) {
  std::u8string relative(storedName.begin(), storedName.end());
  for (char8_t& c : relative) {
    if (c == u8'\\') c = u8'/';
  }
  return folder / std::filesystem::path(relative);
}

std::string Printable(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::filesystem::path PathOfUtf8(std::string_view text) { return std::u8string(text.begin(), text.end()); }

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure("cannot read " + Printable(path));
  return std::string(std::istreambuf_iterator<char>(in), {});
}
