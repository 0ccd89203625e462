#include "platform/path_strings.h"

#include <gtest/gtest.h>

TEST(PathStrings, TrailingBackslash) {
  EXPECT_EQ(AddTrailingBackslash("C:\\a\\"), "C:\\a\\");
  EXPECT_EQ(AddTrailingBackslash("C:\\a"), "C:\\a\\");
  EXPECT_EQ(RemoveTrailingBackslash("C:\\a"), "C:\\a");
  EXPECT_EQ(RemoveTrailingBackslash("C:\\a\\"), "C:\\a");
  EXPECT_EQ(RemoveTrailingBackslash("C:\\a\\\\"), "C:\\a\\");  // only one goes
}

TEST(PathStrings, SplitAtFirst) {
  struct Case {
    std::string text, separator, head, rest;
  };
  const Case cases[] = {
      {"x..\\y", "..\\", "x", "y"}, {"..\\", "..\\", "", ""}, {"a..\\b..\\c", "..\\", "a", "b..\\c"},
      {"abc", "..\\", "abc", ""},   {"", "..\\", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    EXPECT_EQ(SplitAtFirst(text, c.separator), c.head);
    EXPECT_EQ(text, c.rest);
  }
}

TEST(PathStrings, PartsAndParents) {
  struct Case {
    std::string path, directory, name, parent;
  };
  const Case cases[] = {
      {"C:\\a\\b", "C:\\a\\", "b", "C:\\a"},
      {"C:\\a", "C:\\", "a", "C:\\"},
      {"C:\\", "C:\\", "", "C:\\"},
      {"C:", "C:", "", "C:"},
      {"C:x.dat", "C:", "x.dat", "C:"},
      {"plain", "", "plain", ""},
      {"\\\\server", "\\\\", "server", "\\\\"},
      {"C:\\a\\b\\", "C:\\a\\b\\", "", "C:\\a\\b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(DirectoryPart(c.path), c.directory);
    EXPECT_EQ(FileNamePart(c.path), c.name);
    EXPECT_EQ(ParentPath(c.path), c.parent);
  }
}
