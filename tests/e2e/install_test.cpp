// The installation run through the real window, under Wine.
#include <windows.h>

#include <commctrl.h>

#include <fstream>

#include "installation.h"
#include "pack/archive_writer.h"
#include "platform/files.h"
#include "platform/text.h"

TEST_F(Installation, InstallsEveryEntryAndCloses) {
  const std::vector<MemoryEntry> entries = {{"options.setup.txt", "name=Demo\r\nrun=demo.exe"},
                                            {"a.txt", "A"},
                                            {"sub\\b.txt", std::string("B\0\xBD", 3), true},
                                            {"sub\\deeper\\c.txt", ""}};
  for (const std::string& folderBox : {Target(), Target() + "\\"}) {
    SCOPED_TRACE(folderBox);
    target.Write("app\\a.txt", "an older and longer a.txt");
    ASSERT_NE(Start(entries, folderBox), nullptr);
    Click(controls[kInstall]);
    EXPECT_EQ(setup->WaitForExit(), 0u);
    EXPECT_EQ(target.Read("app\\options.setup.txt"), "name=Demo\r\nrun=demo.exe");
    EXPECT_EQ(target.Read("app\\a.txt"), "A");
    EXPECT_EQ(target.Read("app\\sub\\b.txt"), std::string("B\0\xBD", 3));
    EXPECT_TRUE(target.Exists("app\\sub\\deeper\\c.txt"));
    EXPECT_EQ(target.Read("app\\sub\\deeper\\c.txt"), "");
  }
}

TEST_F(Installation, OpensTheFolderAndStartsTheProgramInIt) {
  ASSERT_NE(Start({{"options.setup.txt", "run=marker.exe"}, {"marker.exe", TempFolder::ReadFile(g_markerExe)}},
                  Target(), true, true),
            nullptr);
  Click(controls[kInstall]);
  EXPECT_EQ(setup->WaitForExit(), 0u);
  // The shell shows the folder in a window captioned with its name.
  HWND explorer = nullptr;
  // A fresh prefix takes a while to start its first shell window.
  EXPECT_TRUE(WaitUntil([&] { return (explorer = FindWindowW(FolderWindowClass(), L"app")) != nullptr; }, 30000));
  if (explorer) PostMessageW(explorer, WM_CLOSE, 0, 0);
  // The program ran with the installation folder as its current directory.
  const std::vector<std::string> marker = WaitForMarker(Target());
  ASSERT_FALSE(marker.empty());
  EXPECT_EQ(marker[0], Target());
}

TEST_F(Installation, BothOptionsClearedMeansNoPostActions) {
  ASSERT_NE(
      Start({{"options.setup.txt", "run=marker.exe"}, {"marker.exe", TempFolder::ReadFile(g_markerExe)}}, Target()),
      nullptr);
  Click(controls[kInstall]);
  EXPECT_EQ(setup->WaitForExit(), 0u);
  Sleep(500);
  EXPECT_FALSE(target.Exists("app\\marker.txt"));
  EXPECT_EQ(FindWindowW(FolderWindowClass(), L"app"), nullptr);
}

TEST_F(Installation, AnEmptyArchiveStillFinishes) {
  folder.Write("setup.dat", "");
  ASSERT_NE(StartOnDataFile(Target()), nullptr);
  Click(controls[kInstall]);
  EXPECT_EQ(setup->WaitForExit(), 0u);
  EXPECT_TRUE(target.Exists("app"));
}

TEST_F(Installation, FolderProblemsLeaveTheWindowUsable) {
  target.Write("file", "");
  struct Case {
    std::string folderBox;
    DialogInfo dialog;
  };
  const Case cases[] = {
      {target.Path() + "file\\sub", {L"Warning", L"Невозможно создать каталог", L"OK"}},
      {"", {L"Setup", L"Unable to create directory.", L""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folderBox);
    ASSERT_NE(Start({{"a.txt", "A"}}, c.folderBox), nullptr);
    Click(controls[kInstall]);
    const DialogInfo dialog = Answer(*setup);
    EXPECT_EQ(dialog.caption, c.dialog.caption);
    EXPECT_EQ(dialog.text, c.dialog.text);
    if (!c.dialog.button.empty()) {
      EXPECT_EQ(dialog.button, c.dialog.button);
    }
    EXPECT_TRUE(WaitUntil([&] { return setup->WaitForDialog(0) == nullptr; }));
    EXPECT_TRUE(IsWindowEnabled(controls[kInstall]));
    EXPECT_TRUE(IsWindowEnabled(controls[kFolder]));
    Click(controls[kClose]);
    EXPECT_EQ(setup->WaitForExit(), 0u);
  }
}

TEST_F(Installation, ADestinationThatCannotBeWrittenStopsTheRun) {
  target.Write("app\\blocked\\inside.txt", "kept");  // a folder where a file should go
  ASSERT_NE(Start({{"a.txt", "A"}, {"blocked", "B"}, {"c.txt", "C"}}, Target(), true, true), nullptr);
  Click(controls[kInstall]);
  const DialogInfo error = Answer(*setup);
  EXPECT_EQ(error.caption, L"Setup");
  EXPECT_TRUE(error.text.starts_with(Utf8ToWide("Cannot create file " + Target() + "\\blocked\r\n")))
      << WideToUtf8(error.text);
  EXPECT_EQ(SendMessageW(controls[kProgress], PBM_GETRANGE, FALSE, 0), 3);
  EXPECT_EQ(SendMessageW(controls[kProgress], PBM_GETPOS, 0, 0), 1);
  EXPECT_EQ(target.Read("app\\a.txt"), "A");
  EXPECT_EQ(target.Read("app\\blocked\\inside.txt"), "kept");
  EXPECT_FALSE(target.Exists("app\\c.txt"));
  ExpectStoppedRun();
}

TEST_F(Installation, ALockedFileKeepsItsContent) {
  const std::string locked = target.Write("app\\a.txt", "old content");
  HANDLE held =
      CreateFileW(Utf8ToWide(locked).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  ASSERT_NE(Start({{"a.txt", "new"}}, Target()), nullptr);
  Click(controls[kInstall]);
  // The rename over it is what failed, and the system says why.
  const std::wstring text = Answer(*setup).text;
  EXPECT_TRUE(text.starts_with(Utf8ToWide("Cannot create file " + locked + "\r\nMoveFileExW ("))) << WideToUtf8(text);
  CloseHandle(held);
  EXPECT_EQ(target.Read("app\\a.txt"), "old content");
  ExpectStoppedRun();
}

// A scanner or indexer holds the old file for a moment, without sharing
// delete, from the run's first change in the folder: the run waits for it.
TEST_F(Installation, AFileHeldForAMomentIsReplaced) {
  const std::string held = target.Write("app\\a.txt", "old content");
  HANDLE holder =
      CreateFileW(Utf8ToWide(held).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  ASSERT_NE(Start({{"a.txt", "new"}}, Target()), nullptr);
  Click(controls[kInstall]);
  // The temporary file that is to replace it is the run's first change.
  std::vector<std::string> temporary;
  EXPECT_TRUE(WaitUntil([&] { return ListFiles(Target(), "~stp*.tmp", temporary); }));
  Sleep(1000);
  CloseHandle(holder);
  EXPECT_EQ(setup->WaitForExit(), 0u);
  EXPECT_EQ(target.Read("app\\a.txt"), "new");
  std::vector<std::string> left;
  ListFiles(Target(), "*", left);
  EXPECT_EQ(left, std::vector<std::string>{held});
}

TEST_F(Installation, RefusesNamesThatLeaveTheFolder) {
  ASSERT_NE(Start({{"first.txt", "1"}, {"..\\evil.txt", "evil"}}, Target()), nullptr);
  Click(controls[kInstall]);
  const DialogInfo notice = Answer(*setup);
  EXPECT_EQ(notice.text, L"Недопустимое имя файла \r\n..\\evil.txt");
  EXPECT_FALSE(target.Exists("evil.txt"));
  EXPECT_FALSE(target.Exists("app\\first.txt"));
  ExpectStoppedRun();
}

TEST_F(Installation, InstallsAnEntryOfMoreThan100MiB) {
  constexpr size_t kSize = (101u << 20) + 7;
  const auto byteAt = [](size_t i) { return static_cast<char>((i * 2654435761u) >> 13); };
  {
    std::string content(kSize, '\0');
    for (size_t i = 0; i < kSize; ++i) content[i] = byteAt(i);
    std::ofstream out(TempFolder::Host(folder.Path() + "setup.dat"), std::ios::binary);
    ArchiveWriter writer(out);
    writer.Add("big.bin", content, true);
    writer.Finish();
  }
  ASSERT_NE(StartOnDataFile(Target()), nullptr);
  Click(controls[kInstall]);
  EXPECT_EQ(setup->WaitForExit(60000), 0u);
  const std::string installed = target.Read("app\\big.bin");
  ASSERT_EQ(installed.size(), kSize);
  size_t mismatches = 0;
  for (size_t i = 0; i < kSize; ++i) mismatches += installed[i] != byteAt(i);
  EXPECT_EQ(mismatches, 0u);
}
