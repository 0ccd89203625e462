// An ordered list of text lines with name=value look-up.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class StringList {
 public:
  // Splits text into lines: a line ends at CR, at LF, or at CR LF (counted
  // once), so LF CR ends two lines. A zero byte ends the text. A final line
  // without a line end counts; a line end at the very end adds no line.
  // Nothing is trimmed, and a byte-order mark stays part of the first line.
  void LoadFromText(std::string_view text);

  // The value of the first line "key=..." whose key equals `key` ignoring
  // letter case by the rules of code page 1251 (spaces count); everything
  // after the first '=', untrimmed.
  // Empty when no line matches.
  std::string Value(std::string_view key) const;

  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};
