#include "installer/run_command.h"

#include <gtest/gtest.h>
#include <set>

TEST(RunCommand, FindsTheProgramInTheInstallationFolderThenTheSystemFolders) {
  const std::set<std::string> files = {
      "D:\\App\\app.exe",         "D:\\App\\sub\\tool.exe", "D:\\App\\My Tool.exe", "C:\\windows\\system32\\cmd.exe",
      "C:\\windows\\notepad.exe", "D:\\App\\cmd.exe.txt",   "E:\\Other\\x.com",     "C:\\Program Files\\P\\p.exe"};
  const auto exists = [&](const std::string& path) { return files.contains(path); };
  const std::vector<std::string> folders = {"D:\\App\\", "C:\\windows\\system32\\", "C:\\windows\\"};
  struct Case {
    std::string command;
    std::optional<RunProgram> program;
  };
  const Case cases[] = {
      {"app.exe", RunProgram{"D:\\App\\app.exe", ""}},
      {"app", RunProgram{"D:\\App\\app.exe", ""}},  // ".exe" is understood
      {"app.exe /quiet \"two words\"", RunProgram{"D:\\App\\app.exe", "/quiet \"two words\""}},
      {"  app.exe", RunProgram{"D:\\App\\app.exe", ""}},
      {"sub\\tool.exe arg \"two words\"", RunProgram{"D:\\App\\sub\\tool.exe", "arg \"two words\""}},
      {"\"My Tool.exe\" x", RunProgram{"D:\\App\\My Tool.exe", "x"}},
      {"\"My Tool.exe\"x", RunProgram{"D:\\App\\My Tool.exe", "x"}},
      {"My Tool.exe  x y",
       RunProgram{"D:\\App\\My Tool.exe", "x y"}},  // unquoted: words are added until a file is found
      {"cmd /c exit", RunProgram{"C:\\windows\\system32\\cmd.exe", "/c exit"}},
      {"notepad readme.txt", RunProgram{"C:\\windows\\notepad.exe", "readme.txt"}},
      {"E:\\Other\\x.com", RunProgram{"E:\\Other\\x.com", ""}},  // absolute: as it stands
      {"C:\\Program Files\\P\\p.exe --go", RunProgram{"C:\\Program Files\\P\\p.exe", "--go"}},
      {"\"C:\\Program Files\\P\\p.exe\"", RunProgram{"C:\\Program Files\\P\\p.exe", ""}},
      {"E:\\Other\\app.exe", std::nullopt},  // never searched for elsewhere
      {"missing.exe", std::nullopt},
      {"", std::nullopt},
      {"\"\"", std::nullopt},
      {"\"app.exe", RunProgram{"D:\\App\\app.exe", ""}},  // an unclosed quote ends with the line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(FindRunProgram(c.command, folders, exists), c.program);
  }
}
