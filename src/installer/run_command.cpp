#include "installer/run_command.h"

#include "platform/path_strings.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsAbsolute(std::string_view name) {
  return (name.size() >= 2 && name[1] == ':') || name.starts_with('\\') || name.starts_with('/');
}

std::string WithDefaultExtension(std::string_view name) {
  const std::string_view fileName = name.substr(name.find_last_of("\\/:") + 1);
  return std::string(name) + (fileName.find('.') == std::string_view::npos ? ".exe" : "");
}

std::optional<std::string> Locate(std::string_view name, const std::vector<std::string>& searchFolders,
                                  const std::function<bool(const std::string&)>& exists) {
  if (name.empty()) return std::nullopt;
  const std::string file = WithDefaultExtension(name);
  if (IsAbsolute(file)) return exists(file) ? std::optional(file) : std::nullopt;
  for (const std::string& folder : searchFolders) {
    if (std::string path = AddTrailingBackslash(folder) + file; exists(path)) return path;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> FindRunProgram(std::string_view commandLine, const std::vector<std::string>& searchFolders,
                                          const std::function<bool(const std::string&)>& exists) {
  while (!commandLine.empty() && IsBlank(commandLine.front())) commandLine.remove_prefix(1);
  if (commandLine.starts_with('"')) {
    const std::string_view quoted = commandLine.substr(1);
    return Locate(quoted.substr(0, quoted.find('"')), searchFolders, exists);
  }
  for (size_t end = 0; end <= commandLine.size(); ++end) {
    if (end < commandLine.size() && !IsBlank(commandLine[end])) continue;
    if (auto program = Locate(commandLine.substr(0, end), searchFolders, exists)) return program;
  }
  return std::nullopt;
}
