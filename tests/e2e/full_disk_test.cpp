// A disk that fills up among small entries, which the workers write: the
// run ends as a failure on the window's thread would.
#include <windows.h>

#include <commctrl.h>

#include "installation.h"
#include "platform/files.h"

TEST_F(Installation, ADiskThatFillsUpStopsTheRunAfterAWholePrefix) {
  ASSERT_FALSE(g_smallDisk.empty()) << "SETUP_SMALL_DISK names no folder";
  const std::string installed = g_smallDisk + "\\app";
  std::vector<MemoryEntry> entries;
  const auto content = [](int i) { return std::to_string(i) + std::string(4096, 'x'); };
  for (int i = 0; i < 300; ++i) entries.push_back({"f" + std::to_string(i) + ".txt", content(i)});
  ASSERT_NE(Start(entries, installed, true, true), nullptr);
  Click(controls[kInstall]);
  const DialogInfo error = Answer(*setup);
  EXPECT_EQ(error.caption, L"Setup");
  EXPECT_EQ(error.text, L"Stream write error.");

  // The files installed are the first of the directory, whole; the
  // progress counts them; nothing after them, and no temporary file.
  const auto position = static_cast<int>(SendMessageW(controls[kProgress], PBM_GETPOS, 0, 0));
  std::vector<std::string> files;
  ListFiles(installed, "*", files);
  EXPECT_GT(position, 0);
  EXPECT_LT(position, 300);
  EXPECT_EQ(files.size(), static_cast<size_t>(position));
  for (int i = 0; i < position; ++i) {
    EXPECT_EQ(TempFolder::ReadFile(installed + "\\f" + std::to_string(i) + ".txt"), content(i)) << i;
  }
  ExpectStoppedRun();  // the window stays, its controls disabled, no post-actions
  for (const std::string& file : files) DeleteFileW(Utf8ToWide(file).c_str());
  RemoveDirectoryW(Utf8ToWide(installed).c_str());
}
