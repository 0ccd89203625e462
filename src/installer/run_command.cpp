#include "installer/run_command.h"

#include <algorithm>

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

std::optional<RunProgram> FindRunProgram(std::string_view commandLine, const std::vector<std::string>& searchFolders,
                                         const std::function<bool(const std::string&)>& exists) {
  const auto withArguments = [&](std::optional<std::string> path, size_t end) -> std::optional<RunProgram> {
    if (!path) return std::nullopt;
    std::string_view arguments = commandLine.substr(std::min(end, commandLine.size()));
    while (!arguments.empty() && IsBlank(arguments.front())) arguments.remove_prefix(1);
    return RunProgram{std::move(*path), std::string(arguments)};
  };
  while (!commandLine.empty() && IsBlank(commandLine.front())) commandLine.remove_prefix(1);
  if (commandLine.starts_with('"')) {
    const size_t closing = commandLine.find('"', 1);
    return withArguments(Locate(commandLine.substr(1, closing - 1), searchFolders, exists),
                         closing == std::string_view::npos ? closing : closing + 1);
  }
  for (size_t end = 0; end <= commandLine.size(); ++end) {
    if (end < commandLine.size() && !IsBlank(commandLine[end])) continue;
    if (auto program = withArguments(Locate(commandLine.substr(0, end), searchFolders, exists), end)) return program;
  }
  return std::nullopt;
}
