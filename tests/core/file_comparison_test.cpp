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

#ifdef _WIN32
#include <windows.h>

#include "platform/text.h"
#include "support/windows_rules_win.h"

// A read that fails past the compared bytes is no end of the file: here
// another program has locked the bytes a file grew by since it was listed
// (support/windows_rules_win.h: Windows refuses such reads, Wine does not).
TEST(FileComparison, AFileThatHoldsMoreDiffersThoughItsTailCannotBeRead) {
  TempFolder folder;
  const std::string path = folder.Write("grown.bin", "same bytes, and more");
  windows_rules::LockBytesFrom(L"grown.bin", 10);
  FileComparison file(path);
  EXPECT_TRUE(file.Next("same bytes"));
  EXPECT_FALSE(file.Finish());
  windows_rules::Reset();
}

// While a file is compared, another program may still rename or delete it.
TEST(FileComparison, NeverStandsInTheWayOfAnotherProgram) {
  TempFolder folder;
  const std::string path = folder.Write("a.bin", "abc");
  FileComparison file(path);
  EXPECT_TRUE(file.Next("abc"));
  EXPECT_TRUE(MoveFileExW(Utf8ToWide(path).c_str(), Utf8ToWide(folder.Path() + "b.bin").c_str(), 0));
  EXPECT_TRUE(DeleteFileW(Utf8ToWide(folder.Path() + "b.bin").c_str()));
}
#endif
