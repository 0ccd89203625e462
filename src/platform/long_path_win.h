// Paths as the system's file functions take them: UTF-16, full and
// normalised, in the \\?\ form that lifts the MAX_PATH limit. Callers check
// names for safety on the plain path first: the \\?\ form switches off the
// system's own clean-up (trailing dots and spaces, device names), so it is
// made only of a path that GetFullPathNameW has already normalised.
#pragma once

#include <string>
#include <string_view>

// The full path the system makes of a path: "." and ".." steps resolved,
// '/' read as '\', relative paths taken from the current directory. Empty
// when the system cannot make one.
std::wstring FullPathW(const std::wstring& path);

// C:\a gives \\?\C:\a, \\server\share\a gives \\?\UNC\server\share\a;
// device paths (\\.\) and paths already in that form stay as they are.
// An empty path stays empty, so that the call using it fails.
std::wstring LongPath(std::string_view path);

// The current directory, a started program and the shell take no long
// (\\?\) form and stop at MAX_PATH characters on Windows unless long paths are
// enabled system-wide. A longer path is given in its short (8.3) form where
// the volume keeps one that fits; otherwise as it is, and the call fails.
std::string PathWithinMaxPath(const std::string& path);
