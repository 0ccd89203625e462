// The way an elevated installer starts the installed program as the user
// who is logged on: through the automation objects of that user's desktop
// shell, here the tests' own (support/fake_desktop_shell_win.h).
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "support/temp_folder.h"
#include "support/windows_rules_win.h"

namespace {

class DesktopShell : public testing::Test {
 protected:
  void TearDown() override { windows_rules::Reset(); }

  bool Start() { return StartThroughDesktopShell(program, "/c echo started>started.txt", folder.Path()); }

  TempFolder folder;
  const std::string program = SystemDir() + "cmd.exe";
};

}  // namespace

TEST_F(DesktopShell, AsksTheShellToStartTheProgramInTheFolderWithItsArguments) {
  windows_rules::ProvideDesktopShell(DesktopShellStep::None);
  EXPECT_TRUE(Start());
  EXPECT_EQ(windows_rules::Journal(),
            std::vector<std::wstring>{L"IShellDispatch2::ShellExecute " + Utf8ToWide(program) +
                                      L"|/c echo started>started.txt|" + Utf8ToWide(folder.Path()) + L"||1"});
  // As the shell would, the tests' one starts it there.
  for (int waited = 0; waited < 10000 && !folder.Exists("started.txt"); waited += 20) Sleep(20);
  EXPECT_TRUE(folder.Exists("started.txt"));
}

// Wherever the way ends (no shell running, Server Core, Wine), nothing has
// started, and the caller starts the program itself.
TEST_F(DesktopShell, EveryStepThatFailsStartsNothing) {
  for (int step = static_cast<int>(DesktopShellStep::ShellWindow); step < static_cast<int>(DesktopShellStep::Count);
       ++step) {
    SCOPED_TRACE(step);
    windows_rules::Reset();
    windows_rules::ProvideDesktopShell(static_cast<DesktopShellStep>(step));
    EXPECT_FALSE(Start());
    EXPECT_TRUE(windows_rules::Journal().empty());
  }
  windows_rules::Reset();  // Wine's own answer: no ShellWindows server
  EXPECT_FALSE(Start());
  Sleep(200);
  EXPECT_FALSE(folder.Exists("started.txt"));
}
