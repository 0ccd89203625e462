#include "uninstaller/removal.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.h"
#include "support/temp_folder.h"

namespace {

InstallRecord Record() {
  return {"", "Demo", "Demo", {"bin", "bin\\plugins", "doc"}, {"bin\\app.exe", "bin\\plugins\\a.dll", "doc\\readme.txt", "top.txt"}};
}

class RemovalTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const std::string& file : Record().files) target.Write(file, "installed");
  }
  RemovalResult Remove() {
    return RemoveRecorded(target.Path(), Record(), [&](size_t done) { progress.push_back(done); });
  }
  TempFolder target;
  std::vector<size_t> progress;
};

}  // namespace

// Exactly what the record lists goes, deepest folder first; a file the
// user added stays, with the folders that hold it.
TEST_F(RemovalTest, RemovesWhatTheRecordListsAndNothingElse) {
  target.Write("doc\\mine.txt", "the user's");
  target.Write("unlisted.txt", "not ours");
  const RemovalResult result = Remove();
  EXPECT_TRUE(result.notRemoved.empty());
  EXPECT_EQ(result.foldersLeft, std::vector<std::string>{"doc"});
  EXPECT_EQ(progress, (std::vector<size_t>{1, 2, 3, 4}));
  for (const std::string& file : Record().files) EXPECT_FALSE(target.Exists(file)) << file;
  EXPECT_FALSE(FolderExists(target.Path() + "bin"));
  EXPECT_EQ(target.Read("doc\\mine.txt"), "the user's");
  EXPECT_EQ(target.Read("unlisted.txt"), "not ours");
}

// A link put in place of an installed folder, or of a file, leads out of
// the target: nothing behind it is touched, and the link itself stays.
TEST_F(RemovalTest, NeverGoesThroughALink) {
  TempFolder outside;
  outside.Write("a.dll", "someone else's");
  outside.Write("readme.txt", "someone else's");
  std::filesystem::remove_all(TempFolder::Host(target.Path() + "bin\\plugins"));
  std::filesystem::remove(TempFolder::Host(target.Path() + "doc\\readme.txt"));
  std::error_code refused;
  std::filesystem::create_directory_symlink(TempFolder::Host(outside.Path()),
                                            TempFolder::Host(target.Path() + "bin\\plugins"), refused);
  if (!refused) {
    std::filesystem::create_symlink(TempFolder::Host(outside.Path() + "readme.txt"),
                                    TempFolder::Host(target.Path() + "doc\\readme.txt"), refused);
  }
  if (refused) GTEST_SKIP() << "this system makes no symbolic links here: " << refused.message();
  const RemovalResult result = Remove();
  EXPECT_EQ(outside.Read("a.dll"), "someone else's");
  EXPECT_EQ(outside.Read("readme.txt"), "someone else's");
  EXPECT_TRUE(IsLink(target.Path() + "bin\\plugins"));
  EXPECT_FALSE(target.Exists("bin\\app.exe"));
  EXPECT_FALSE(target.Exists("top.txt"));
  EXPECT_TRUE(result.notRemoved.empty());
}

#ifdef _WIN32
#include <windows.h>

#include "platform/text.h"

// Windows deletes no read-only file (support/windows_rules_win.h): one
// made read-only since the installation goes all the same.
TEST_F(RemovalTest, RemovesAFileMadeReadOnly) {
  SetFileAttributesW(Utf8ToWide(target.Path() + "top.txt").c_str(), FILE_ATTRIBUTE_READONLY);
  const RemovalResult result = Remove();
  EXPECT_TRUE(result.notRemoved.empty());
  EXPECT_FALSE(target.Exists("top.txt"));
}
#endif
