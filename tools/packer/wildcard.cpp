#include "wildcard.h"

#include "platform/utf8.h"

namespace {

// The position after the UTF-8 character that starts at `at`.
size_t NextCharacter(std::string_view text, size_t at) {
  return text.size() - utf8::SkipCharacters(text.substr(at), 1).size();
}

}  // namespace

bool MatchesWildcard(std::string_view pattern, std::string_view text) {
  // Greedy matching with one backtrack point: the last '*' seen. The text
  // is UTF-8: '?' takes a whole character, and '*' gives back whole ones.
  size_t p = 0, t = 0, starAt = std::string_view::npos, resumeAt = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '?') {
      ++p, t = NextCharacter(text, t);
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p, ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starAt = p++, resumeAt = t;
    } else if (starAt != std::string_view::npos) {
      p = starAt + 1, t = resumeAt = NextCharacter(text, resumeAt);
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}
