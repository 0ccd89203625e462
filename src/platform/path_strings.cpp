#include "platform/path_strings.h"

namespace {

constexpr std::string_view kSeparators = "\\:";

}  // namespace

std::string AddTrailingBackslash(std::string_view text) {
  std::string result(text);
  if (result.empty() || result.back() != '\\') result += '\\';
  return result;
}

std::string RemoveTrailingBackslash(std::string_view text) {
  if (!text.empty() && text.back() == '\\') text.remove_suffix(1);
  return std::string(text);
}

std::string SplitAtFirst(std::string& text, std::string_view separator) {
  const size_t at = text.find(separator);
  if (at == std::string::npos) {
    std::string head = std::move(text);
    text.clear();
    return head;
  }
  std::string head = text.substr(0, at);
  text.erase(0, at + separator.size());
  return head;
}

std::string DirectoryPart(std::string_view path) {
  const size_t last = path.find_last_of(kSeparators);
  return last == std::string_view::npos ? std::string() : std::string(path.substr(0, last + 1));
}

std::string FileNamePart(std::string_view path) {
  const size_t last = path.find_last_of(kSeparators);
  return std::string(last == std::string_view::npos ? path : path.substr(last + 1));
}

std::string ParentPath(std::string_view path) {
  const size_t last = path.find_last_of(kSeparators);
  if (last == std::string_view::npos) return std::string();
  // A colon stays. The last backslash goes too, unless it follows a colon or
  // another backslash: that keeps drive roots (C:\) and UNC starts (\\) whole.
  if (path[last] == ':' || (last > 0 && (path[last - 1] == ':' || path[last - 1] == '\\'))) {
    return std::string(path.substr(0, last + 1));
  }
  return std::string(path.substr(0, last));
}
