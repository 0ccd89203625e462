#pragma once

#include <string_view>

// Matches `text` against a pattern where '*' stands for any run of
// characters (folder separators included) and '?' for one character.
// Both are UTF-8.
bool MatchesWildcard(std::string_view pattern, std::string_view text);
