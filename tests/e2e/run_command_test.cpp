// The run command starts the installed program, never one that lies
// beside the installer.
#include <windows.h>

#include <iostream>

#include "installation.h"

namespace {

class RunCommand : public Installation {
 protected:
  // Installs the entries with only the run option ticked and waits for the
  // installer to finish.
  void InstallAndRun(const std::vector<MemoryEntry>& entries) {
    ASSERT_NE(Start(entries, Target(), false, true), nullptr);
    Click(controls[kInstall]);
    EXPECT_EQ(setup->WaitForExit(), 0u);
  }

  // The program's command line: the run line as written, or on Windows,
  // where an elevated Setup.exe has the user's desktop shell start it,
  // the shell's: the program's full path quoted, then its arguments.
  void ExpectCommandLine(const std::string& seen, const std::string& program, const std::string& arguments) {
    const std::string throughShell =
        "\"" + Target() + "\\" + program + "\"" + (arguments.empty() ? "" : " " + arguments);
    if (RunsUnderWine() || seen != throughShell) {
      EXPECT_EQ(seen, arguments.empty() ? program : program + " " + arguments);
    }
  }

  const std::string marker = TempFolder::ReadFile(g_markerExe);
};

}  // namespace

TEST_F(RunCommand, StartsTheInstalledProgramNotOneBesideTheInstaller) {
  folder.Write("app.exe", marker);  // planted in the installer's folder
  InstallAndRun({{"options.setup.txt", "run=app.exe"}, {"app.exe", marker}});
  const std::vector<std::string> record = WaitForMarker(Target());
  ASSERT_EQ(record.size(), 6u);
  EXPECT_EQ(record[1], Target() + "\\app.exe");
  ExpectCommandLine(record[2], "app.exe", "");
}

TEST_F(RunCommand, StartsAProgramInASubFolderWithItsArguments) {
  InstallAndRun({{"options.setup.txt", "run=sub\\tool.exe arg \"two words\""}, {"sub\\tool.exe", marker}});
  const std::vector<std::string> record = WaitForMarker(Target());
  ASSERT_EQ(record.size(), 6u);
  EXPECT_EQ(record[0], Target());
  EXPECT_EQ(record[1], Target() + "\\sub\\tool.exe");
  ExpectCommandLine(record[2], "sub\\tool.exe", "arg \"two words\"");
  std::cout << "started: " << record[3] << ", integrity " << record[4] << ", user " << record[5] << "\n";
}

TEST_F(RunCommand, StartsAProgramOfTheSystemFolder) {
  InstallAndRun({{"options.setup.txt", "run=cmd /c echo started>started.txt"}});
  EXPECT_TRUE(WaitUntil([&] { return target.Exists("app\\started.txt"); }));
}
