// Reinstalling where Windows is stricter than Wine: Setup.exe built with
// the tests' stand-in for its system calls, which refuses as Windows does
// (support/windows_rules_win.h), driven through its real window.
#include <windows.h>

#include <algorithm>
#include <iostream>

#include "installation.h"
#include "platform/path_strings.h"
#include "support/fake_desktop_shell_win.h"

namespace {

class WindowsRules : public Installation {
 protected:
  WindowsRules() : Installation("", g_setupWindowsRulesExe) {}

  // The rules for the next start; every refusal is logged.
  void Impose(const std::string& rules) {
    const std::string all = rules + ";log:" + Log();
    SetEnvironmentVariableW(L"SETUP_WINDOWS_RULES", Utf8ToWide(all).c_str());
  }
  void TearDown() override { SetEnvironmentVariableW(L"SETUP_WINDOWS_RULES", nullptr); }

  std::string Log() const { return folder.Path() + "journal.log"; }
  // The refusals the program met, one line each: the call and its path.
  std::vector<std::string> Journal() const {
    std::string log = TempFolder::ReadFile(Log());
    std::vector<std::string> lines;
    while (!log.empty()) lines.push_back(SplitAtFirst(log, "\n"));
    return lines;
  }
  size_t JournalOf(const std::string& call) const {
    const std::vector<std::string> all = Journal();
    return std::count_if(all.begin(), all.end(), [&](const std::string& line) { return line.starts_with(call + " "); });
  }

  DWORD Attributes(const std::string& relative) const {
    return GetFileAttributesW(Utf8ToWide(target.Path() + relative).c_str());
  }

  void Install(const std::vector<MemoryEntry>& entries, const std::string& folderBox, bool goToFolder = false,
               bool run = false) {
    ASSERT_NE(Start(entries, folderBox, goToFolder, run), nullptr);
    Click(controls[kInstall]);
    EXPECT_EQ(setup->WaitForExit(), 0u);
  }
};

}  // namespace

// A scanner holds the old file for a second after the click: the run
// waits for it and ends normally, every file right.
TEST_F(WindowsRules, ReinstallsOverAFileHeldForASecond) {
  target.Write("app\\a.txt", "old a");
  target.Write("app\\b.txt", "old b");
  Impose("hold:a.txt:1000ms");
  Install({{"a.txt", "new a"}, {"b.txt", "new b"}}, Target());
  EXPECT_EQ(target.Read("app\\a.txt"), "new a");
  EXPECT_EQ(target.Read("app\\b.txt"), "new b");
  EXPECT_GT(JournalOf("MoveFileExW"), 1u);
}

TEST_F(WindowsRules, ReplacesAReadOnlyFile) {
  target.Write("app\\a.txt", "old");
  ASSERT_TRUE(SetFileAttributesW(Utf8ToWide(target.Path() + "app\\a.txt").c_str(), FILE_ATTRIBUTE_READONLY));
  Impose("");
  Install({{"a.txt", "new"}}, Target());
  EXPECT_EQ(target.Read("app\\a.txt"), "new");
  EXPECT_FALSE(Attributes("app\\a.txt") & FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(JournalOf("MoveFileExW"), 1u);
}

// Windows takes no current directory, started program or shell folder
// past MAX_PATH: the files install all the same, and the program starts
// and the folder opens through their short names.
TEST_F(WindowsRules, InstallsIntoAFolderOf300Characters) {
  const std::string longFolder = target.Path() + std::string(140, 'l') + "\\" + std::string(140, 'm');
  ASSERT_GE(longFolder.size(), 300u);
  Impose("");
  Install({{"options.setup.txt", "run=marker.exe"}, {"marker.exe", TempFolder::ReadFile(g_markerExe)}, {"a.txt", "A"}},
          longFolder, true, true);
  const std::string below = longFolder.substr(target.Path().size()) + "\\";
  EXPECT_EQ(target.Read(below + "a.txt"), "A");
  // Which of the post-actions Windows allowed: each one, in short form.
  // The shell's folder window is captioned with the folder's last name in
  // full.
  const std::wstring lastName(140, L'm');
  HWND explorer = nullptr;
  EXPECT_TRUE(
      WaitUntil([&] { return (explorer = FindWindowW(FolderWindowClass(), lastName.c_str())) != nullptr; }, 30000));
  if (explorer) {
    std::cout << "the folder opened\n";
    PostMessageW(explorer, WM_CLOSE, 0, 0);
  }
  // Named in full, the program is refused; by its short name it starts on
  // Windows, and under Wine mostly: a short name of Wine's making now and
  // then fails there (error 2), which Windows, whose short names are
  // stored, does not share.
  const std::vector<std::string> journal = Journal();
  ASSERT_EQ(journal.size(), 2u);
  EXPECT_EQ(journal[0], "CreateProcessW " + longFolder + "\\marker.exe");
  const std::string byShortName = journal[1].substr(journal[1].rfind(' ') + 1);
  EXPECT_LT(byShortName.size(), size_t{MAX_PATH});
  wchar_t expanded[1024];
  ASSERT_GT(GetLongPathNameW(Utf8ToWide(byShortName).c_str(), expanded, 1024), 0u);
  EXPECT_EQ(WideToUtf8(expanded), longFolder + "\\marker.exe");
  std::cout << journal[1] << "\n";
  if (journal[1].starts_with("started ")) {
    const std::vector<std::string> marker = WaitForMarker(longFolder);
    ASSERT_EQ(marker.size(), 6u);
    EXPECT_EQ(marker[0] + "\\marker.exe", byShortName);  // the current directory, in short form
  } else {
    EXPECT_TRUE(RunsUnderWine());
    EXPECT_TRUE(journal[1].starts_with("not started (error 2) "));
  }
}

// The folder picker shows: it has OLE on the window's thread.
TEST_F(WindowsRules, ShowsTheFolderPicker) {
  Impose("");
  ASSERT_NE(Start({{"a.txt", "A"}}, Target()), nullptr);
  Click(controls[kChoose]);
  HWND picker = setup->WaitForDialog();
  ASSERT_NE(picker, nullptr);
  PostMessageW(picker, WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(picker); }));
  Click(controls[kClose]);
  EXPECT_EQ(setup->WaitForExit(), 0u);
  EXPECT_EQ(Journal(), std::vector<std::string>{});
}

// Setup.exe runs elevated on Windows; the program it starts should not.
// Through the user's desktop shell (the tests' own here) it starts with
// the user's rights, in the installation folder, with its arguments and a
// normal window. Without that shell, or not elevated, Setup.exe starts it
// itself, as under Wine.
TEST_F(WindowsRules, StartsTheProgramAsTheUserWhereTheShellCan) {
  const std::string marker = TempFolder::ReadFile(g_markerExe);
  const std::string runLine = "sub\\tool.exe arg \"two words\"";
  const std::string throughShell =
      "IShellDispatch2::ShellExecute " + Target() + "\\sub\\tool.exe|arg \"two words\"|" + Target() + "\\||1";
  const std::string itself = "started " + Target() + "\\sub\\tool.exe";
  struct Case {
    std::string rules;
    std::vector<std::string> journal;
    std::string commandLine;  // as the program sees it
  };
  const Case cases[] = {
      {"elevated:1;desktop-shell:0", {throughShell}, "\"" + Target() + "\\sub\\tool.exe\" arg \"two words\""},
      {"elevated:1;desktop-shell:" + std::to_string(static_cast<int>(DesktopShellStep::Background)), {itself}, runLine},
      {"elevated:1;desktop-shell:" + std::to_string(static_cast<int>(DesktopShellStep::ShellWindow)),
       {itself},
       runLine},
      {"elevated:0;desktop-shell:0", {itself}, runLine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rules);
    DeleteFileW(Utf8ToWide(Log()).c_str());
    Impose(c.rules);
    Install({{"options.setup.txt", "run=" + runLine}, {"sub\\tool.exe", marker}}, Target(), false, true);
    const std::vector<std::string> record = WaitForMarker(Target());
    ASSERT_EQ(record.size(), 6u);
    EXPECT_EQ(record[0], Target());
    EXPECT_EQ(record[1], Target() + "\\sub\\tool.exe");
    EXPECT_EQ(record[2], c.commandLine);
    std::cout << "started: " << record[3] << ", integrity " << record[4] << ", user " << record[5] << "\n";
    EXPECT_EQ(Journal(), c.journal);
    DeleteFileW(Utf8ToWide(Target() + "\\marker.txt").c_str());
  }
}

// Windows lets only an elevated process register a program for every
// user: a run that may not says so, with the call and why, and stops as
// a failed write does, its files in place.
TEST_F(WindowsRules, ARegistrationThatWindowsRefusesSaysSo) {
  Impose("elevated:0");
  ASSERT_NE(Start({{"options.setup.txt", "name=Refused Demo\r\nuninstall=yes"}, {"a.txt", "A"}}, Target()), nullptr);
  Click(controls[kInstall]);
  const std::wstring text = ::Answer(*setup).text;
  EXPECT_TRUE(text.starts_with(L"Cannot register Refused Demo in the list of installed programs\r\nRegCreateKeyExW (5)"))
      << WideToUtf8(text);
  EXPECT_EQ(target.Read("app\\a.txt"), "A");
  ExpectStoppedRun();
  EXPECT_EQ(JournalOf("RegCreateKeyExW"), 1u);
}
