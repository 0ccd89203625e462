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
    std::optional<std::string> program;
  };
  const Case cases[] = {
      {"app.exe", "D:\\App\\app.exe"},
      {"app", "D:\\App\\app.exe"},  // ".exe" is understood
      {"app.exe /quiet \"two words\"", "D:\\App\\app.exe"},
      {"  app.exe", "D:\\App\\app.exe"},
      {"sub\\tool.exe arg \"two words\"", "D:\\App\\sub\\tool.exe"},
      {"\"My Tool.exe\" x", "D:\\App\\My Tool.exe"},
      {"My Tool.exe x", "D:\\App\\My Tool.exe"},  // unquoted: words are added until a file is found
      {"cmd /c exit", "C:\\windows\\system32\\cmd.exe"},
      {"notepad readme.txt", "C:\\windows\\notepad.exe"},
      {"E:\\Other\\x.com", "E:\\Other\\x.com"},  // absolute: as it stands
      {"C:\\Program Files\\P\\p.exe --go", "C:\\Program Files\\P\\p.exe"},
      {"\"C:\\Program Files\\P\\p.exe\"", "C:\\Program Files\\P\\p.exe"},
      {"E:\\Other\\app.exe", std::nullopt},  // never searched for elsewhere
      {"missing.exe", std::nullopt},
      {"", std::nullopt},
      {"\"\"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(FindRunProgram(c.command, folders, exists), c.program);
  }
}
