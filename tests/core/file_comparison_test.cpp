#include "platform/file_comparison.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/temp_folder.h"

TEST(FileComparison, HoldsExactlyThePiecesAndNothingAfterThem) {
  TempFolder folder;
  const std::string path = folder.Write("a.bin", std::string("abc\0def", 7));
  struct Case {
    std::vector<std::string> pieces;
    bool same;
  };
  const Case cases[] = {
      {{std::string("abc\0def", 7)}, true},
      {{"abc", std::string("\0def", 4)}, true},
      {{"abc"}, false},                               // the file goes on
      {{std::string("abc\0defg", 8)}, false},         // the file ends first
      {{std::string("abc\0dXf", 7)}, false},          // a byte in the middle
      {{"abX", std::string("\0def", 4)}, false},      // an earlier piece differed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pieces.size());
    FileComparison file(path);
    bool same = true;
    for (const std::string& piece : c.pieces) same = file.Next(piece) && same;
    EXPECT_EQ(same && file.Finish(), c.same);
  }
  EXPECT_FALSE(FileHolds(folder.Path() + "missing.bin", ""));
  EXPECT_TRUE(FileHolds(folder.Write("empty.bin", ""), ""));
}
