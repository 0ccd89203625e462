#include "installer/options.h"

#include <gtest/gtest.h>

#include "pack/string_list.h"

namespace {

const TemplateFolders kFolders{"C:\\windows\\", "C:\\users\\me\\Temp\\", "Z:\\dist\\", "C:\\windows\\system32\\"};

}  // namespace

TEST(Options, ExpandDirectoryTemplate) {
  struct Case {
    std::string directoryTemplate, name, folder;
  };
  const Case cases[] = {
      {"{pfile}{name}", "Demo", "C:\\Program Files\\Demo"},
      {"{cur}", "x", "Z:\\dist\\"},
      {"{temp}{name}\\{name}", "x", "C:\\users\\me\\Temp\\x\\x"},
      {"{win}|{sys}", "x", "C:\\windows\\|C:\\windows\\system32\\"},
      {"D:\\Apps\\Demo", "x", "D:\\Apps\\Demo"},
      {"", "x", "Z:\\dist\\"},                                                     // empty: the program's folder
      {"{WIN}\\{Name}", "x", "{WIN}\\{Name}"},                                     // case matters
      {"{pfile}{name}", "a{pfile}b", "C:\\Program Files\\aC:\\Program Files\\b"},  // later placeholders apply
      {"{name}", "{cur}", "{cur}"},                                                // earlier ones do not
      {"{name}{name}", "{name}", "{name}{name}"},                                  // nor the same one
      {"{{win}}", "x", "{C:\\windows\\}"},
      {"{name}", "", "Z:\\dist\\"},  // expands to nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.directoryTemplate + " with " + c.name);
    EXPECT_EQ(ExpandDirectoryTemplate(c.directoryTemplate, c.name, kFolders), c.folder);
  }
}

TEST(Options, KeysOfTheOptionsItem) {
  StringList options;
  options.LoadFromText("NAME=Demo\r\nname=B\r\ndir_install=\r\nrun=\r\n");
  EXPECT_EQ(options.Value(kNameOption), "Demo");
  EXPECT_EQ(options.Value(kDirInstallOption), "");
  EXPECT_EQ(options.Value(kRunOption), "");
  EXPECT_EQ(ExpandDirectoryTemplate(options.Value(kDirInstallOption), "Demo", kFolders), "Z:\\dist\\");
}
