#include "pack/string_list.h"

#include <algorithm>

#include "platform/cp1251.h"

void StringList::LoadFromText(std::string_view text) {
  lines_.clear();
  text = text.substr(0, text.find('\0'));
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    lines_.emplace_back(text.substr(start, end - start));
    start = end;
    if (start < text.size()) {
      // CR LF is one line end; any other CR or LF ends a line on its own.
      const bool crlf = text[start] == '\r' && start + 1 < text.size() && text[start + 1] == '\n';
      start += crlf ? 2 : 1;
    }
  }
}

std::string StringList::Value(std::string_view key) const {
  for (const std::string& line : lines_) {
    const size_t equals = line.find('=');
    if (equals != std::string::npos && cp1251::SameTextIgnoreCase(std::string_view(line).substr(0, equals), key)) {
      return line.substr(equals + 1);
    }
  }
  return {};
}
