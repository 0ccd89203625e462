// Small helpers over Windows path strings (UTF-8).
// They only look at '\\' and ':' and never touch the file system, so they
// behave the same on every build.
#pragma once

#include <string>
#include <string_view>

std::string AddTrailingBackslash(std::string_view text);
std::string RemoveTrailingBackslash(std::string_view text);

// Returns the text before the first `separator` and leaves the rest (after
// it) in `text`; with no separator the whole text is returned and `text`
// becomes empty.
std::string SplitAtFirst(std::string& text, std::string_view separator);

// The text up to and including the last backslash or colon; empty when there
// is none.
std::string DirectoryPart(std::string_view path);

// The text after the last backslash or colon.
std::string FileNamePart(std::string_view path);

// The parent folder: C:\a\b gives C:\a, C:\a gives C:\, C:\ and C: stay.
std::string ParentPath(std::string_view path);
