// Which program a run command starts. The command is a command line as
// CreateProcess reads it; the program it names is looked up in the
// installation folder and then in the system's folders, but never in the
// installer's own folder: that is a downloads folder, where anyone's files
// lie, and the installer runs elevated.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A quoted first word names the program. Otherwise the words are tried
// from the shortest candidate to the longest ("C:\Program Files\a.exe x"
// tries "C:\Program", then "C:\Program Files\a.exe", then the whole line),
// as CreateProcess tries them. A name without an extension gets ".exe". An
// absolute name is taken as it stands; a relative one is looked for below
// each of `searchFolders` in turn. The first candidate that `exists` wins;
// nullopt when none does.
struct RunProgram {
  std::string path;
  // The command line after the program's name, as it stands.
  std::string arguments;
  bool operator==(const RunProgram&) const = default;
};
std::optional<RunProgram> FindRunProgram(std::string_view commandLine, const std::vector<std::string>& searchFolders,
                                         const std::function<bool(const std::string&)>& exists);
