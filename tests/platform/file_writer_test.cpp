// Replacing files where Windows is stricter than Wine: the writer meets
// Windows' answers through the tests' stand-in for the system calls
// (support/windows_rules_win.h).
#include "platform/file_writer.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <set>
#include <thread>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/long_path_win.h"
#include "platform/text.h"
#include "support/temp_folder.h"
#include "support/windows_rules_win.h"

namespace {

class FileWriterTest : public testing::Test {
 protected:
  void TearDown() override { windows_rules::Reset(); }

  // Writes `content` over a.txt and commits it, counting the looks at the
  // window while the commit waits.
  void Replace(const std::string& content) {
    ReplacingFileWriter file(destination);
    file.Write(content.data(), content.size());
    file.Commit([&] { ++waits; });
  }

  DWORD Attributes() const { return GetFileAttributesW(LongPath(destination).c_str()); }

  // Only a.txt is left in the folder: no temporary file stays behind.
  void ExpectNoTemporaryFile() const {
    std::vector<std::string> files;
    ListFiles(folder.Path(), "*", files);
    EXPECT_EQ(files, std::vector<std::string>{destination});
  }

  TempFolder folder;
  const std::string destination = folder.Write("a.txt", "old");
  int waits = 0;
};

}  // namespace

// Scanners and indexers open a file for a moment right after it changes:
// the destination or our temporary file.
TEST_F(FileWriterTest, ReplacesAFileThatAnotherProgramHoldsForAMoment) {
  struct Case {
    const char* what;
    windows_rules::Hold hold;
  };
  const Case cases[] = {
      {"the destination, three attempts", {L"a.txt", 3}},
      {"the destination, 300 ms", {L"a.txt", 0, 300}},
      {"the temporary file", {L"~stp*.tmp", 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    windows_rules::Reset();
    waits = 0;
    windows_rules::HoldFile(c.hold);
    Replace(std::string("new: ") + c.what);
    EXPECT_EQ(folder.Read("a.txt"), std::string("new: ") + c.what);
    EXPECT_FALSE(windows_rules::Journal().empty());  // the hold was met
    EXPECT_GT(waits, 0);
    ExpectNoTemporaryFile();
  }
}

TEST_F(FileWriterTest, AFileHeldForGoodIsNotReplaced) {
  windows_rules::HoldFile({L"a.txt", 0, 60000});
  const DWORD start = GetTickCount();
  try {
    Replace("new");
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    // The call that failed, and why, on a line of its own.
    EXPECT_TRUE(
        std::string_view(failure.what()).starts_with("Cannot create file " + destination + "\r\nMoveFileExW (5): "))
        << failure.what();
  }
  // About two seconds, with the window looked at every few milliseconds.
  EXPECT_GE(GetTickCount() - start, 1900u);
  EXPECT_GT(waits, 100);
  EXPECT_EQ(folder.Read("a.txt"), "old");
  ExpectNoTemporaryFile();
}

TEST_F(FileWriterTest, ReplacesAReadOnlyFileWithOneThatIsNot) {
  ASSERT_TRUE(SetFileAttributesW(LongPath(destination).c_str(), FILE_ATTRIBUTE_READONLY));
  Replace("new");
  EXPECT_EQ(folder.Read("a.txt"), "new");
  EXPECT_FALSE(Attributes() & FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(windows_rules::Journal().size(), 1u);  // the rename over it, once
}

// Temporary names are never shared, even between threads, and the search
// for a free one is bounded by a count, not by the clock: a stalled system
// never ends it early, and a folder where every name is taken ends it
// soon, saying which call failed.
TEST_F(FileWriterTest, GivesUpOnTemporaryNamesAfterACountOfTakenOnes) {
  windows_rules::TakeName(L"~stp*.tmp");
  try {
    Replace("new");
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_TRUE(
        std::string_view(failure.what()).starts_with("Cannot create file " + destination + "\r\nCreateFileW (80): "))
        << failure.what();
  }
  const std::vector<std::wstring> tried = windows_rules::Journal();
  EXPECT_GE(tried.size(), 16u);
  EXPECT_LE(tried.size(), 100u);
  EXPECT_EQ(std::set<std::wstring>(tried.begin(), tried.end()).size(), tried.size());
  EXPECT_EQ(folder.Read("a.txt"), "old");
  ExpectNoTemporaryFile();
}

TEST_F(FileWriterTest, ManyWritersOnTwoThreadsShareOneFolder) {
  const auto replaceAll = [&](int first) {
    for (int i = first; i < first + 200; ++i) {
      ReplacingFileWriter file(folder.Path() + "f" + std::to_string(i), Destination::Exists);
      file.Write("new", 3);
      file.Commit();
    }
  };
  std::thread other(replaceAll, 0);
  replaceAll(200);
  other.join();
  for (int i = 0; i < 400; i += 37) EXPECT_EQ(folder.Read("f" + std::to_string(i)), "new");
}

TEST_F(FileWriterTest, AReadOnlyFileThatCannotBeReplacedStaysReadOnly) {
  ASSERT_TRUE(SetFileAttributesW(LongPath(destination).c_str(), FILE_ATTRIBUTE_READONLY));
  windows_rules::HoldFile({L"a.txt", 0, 60000});
  EXPECT_THROW(Replace("new"), Failure);
  EXPECT_EQ(folder.Read("a.txt"), "old");
  EXPECT_TRUE(Attributes() & FILE_ATTRIBUTE_READONLY);
  SetFileAttributesW(LongPath(destination).c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A folder where the file should go is no held file: no wait, no replace.
TEST_F(FileWriterTest, NeverReplacesAFolder) {
  folder.Write("sub\\inside.txt", "kept");
  ReplacingFileWriter file(folder.Path() + "sub");
  file.Write("x", 1);
  EXPECT_THROW(file.Commit([&] { ++waits; }), Failure);
  EXPECT_EQ(waits, 0);
  EXPECT_EQ(folder.Read("sub\\inside.txt"), "kept");
}

// On a network share a write the system held back fails only at the
// close: the file is incomplete, and neither a new file nor a replacement
// may stay.
TEST_F(FileWriterTest, AFailedCloseIsAFailedWrite) {
  windows_rules::FailCloseOf(L"*");
  for (const std::string name : {"a.txt", "new.txt"}) {
    SCOPED_TRACE(name);
    {
      ReplacingFileWriter file(folder.Path() + name);
      file.Write("new", 3);
      try {
        file.Commit();
        ADD_FAILURE() << "no failure";
      } catch (const Failure& failure) {
        EXPECT_STREQ(failure.what(), "Stream write error");
      }
    }
    EXPECT_FALSE(windows_rules::Journal().empty());
    EXPECT_FALSE(folder.Exists("new.txt"));
    EXPECT_EQ(folder.Read("a.txt"), "old");
    ExpectNoTemporaryFile();
  }
}

// A destination its caller knows to exist (from a listing of its folder)
// goes straight to a temporary file; one that has gone since is written
// all the same, and either way the old content stays until the commit.
TEST_F(FileWriterTest, ADestinationKnownToExistIsReplacedThroughATemporaryFile) {
  for (const bool goneSince : {false, true}) {
    SCOPED_TRACE(goneSince ? "gone since the listing" : "there");
    folder.Write("a.txt", "old");
    if (goneSince) DeleteFileW(LongPath(destination).c_str());
    ReplacingFileWriter file(destination, Destination::Exists);
    file.Write("new", 3);
    file.Close();
    EXPECT_EQ(FileExistsAt(destination), !goneSince);  // nothing written under its name yet
    if (!goneSince) {
      EXPECT_EQ(TempFolder::ReadFile(destination), "old");
    }
    file.Commit();
    EXPECT_EQ(TempFolder::ReadFile(destination), "new");
    ExpectNoTemporaryFile();
  }
}
