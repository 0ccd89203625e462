#include "pack/string_list.h"

#include <gtest/gtest.h>
#include <vector>

TEST(StringList, SplitsLines) {
  using Lines = std::vector<std::string>;
  struct Case {
    std::string text;
    Lines lines;
  };
  const Case cases[] = {
      {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
      {"a\n\rb", {"a", "", "b"}},  // LF CR ends two lines
      {"a\r\n", {"a"}},            // a final line end adds nothing
      {"a\n\n", {"a", ""}},
      {"", {}},
      {"\n", {""}},
      {std::string("a\nb\0c\nd", 7), {"a", "b"}},      // a zero byte ends the text
      {"  x = y  \n", {"  x = y  "}},                  // nothing is trimmed
      {"\xEF\xBB\xBFname=x", {"\xEF\xBB\xBFname=x"}},  // a BOM stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    StringList list;
    list.LoadFromText(c.text);
    EXPECT_EQ(list.Lines(), c.lines);
  }
}

TEST(StringList, ValueOfKey) {
  StringList list;
  list.LoadFromText(
      "NAME=Demo\n"
      "name=Other\n"
      "run =spaced\n"
      "empty=\n"
      "dir_install={pfile}{name}=x \n"
      "no pair here\n"
      "Имя=значение\n"
      "ЁЛКА=ель\n");
  struct Case {
    std::string key, value;
  };
  const Case cases[] = {
      {"name", "Demo"},  // case ignored, first match wins
      {"run", ""},       // spaces count
      {"run ", "spaced"},
      {"empty", ""},
      {"dir_install", "{pfile}{name}=x "},  // split at the first '=', untrimmed
      {"missing", ""},
      {"иМЯ", "значение"},  // Cyrillic case folds too
      {"ёлка", "ель"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(list.Value(c.key), c.value);
  }
}
