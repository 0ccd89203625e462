#include "pack/named_item.h"

#include <gtest/gtest.h>

#include "pack/archive.h"
#include "pack/archive_writer.h"
#include "platform/failure.h"
#include "support/dialog_recorder.h"
#include "support/temp_folder.h"

#ifdef _WIN32
#include <windows.h>
#endif

TEST(NamedItem, ResolveItemPath) {
  struct Case {
    std::string name, base, path;
  };
  const Case cases[] = {
      {"..\\..\\x.txt", "C:\\Setup\\", "C:\\x.txt"},
      {"data/a.txt", "C:\\Setup\\", "C:\\Setup\\data\\a.txt"},
      {"a\\..\\b.txt", "C:\\Setup\\", "C:\\b.txt"},  // every "..\" is a step up
      {"D:\\x.txt", "C:\\Setup\\", "D:\\x.txt"},
      {"..\\x.txt", "E:\\", "E:\\x.txt"},  // a drive root has no parent
      {"../x.txt", "C:\\Setup\\Sub", "C:\\Setup\\x.txt"},
      {"a\\..\\", "C:\\Setup\\", "C:\\Setup\\a\\"},  // a final "..\" takes no step
      {"x\\..\\y\\..\\", "C:\\A\\B\\", "C:\\A\\y\\"},
      {"x.txt", "", "x.txt"},
      {"", "C:\\Setup\\", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " in " + c.base);
    EXPECT_EQ(ResolveItemPath(c.name, c.base), c.path);
  }
}

TEST(NamedItem, StripBasePrefix) {
  struct Case {
    std::string name, base, stripped;
  };
  const Case cases[] = {
      {"C:\\Setup\\Opt.txt", "C:\\Setup\\", "Opt.txt"},
      {"D:\\other\\file.txt", "C:\\Setup\\", "file.txt"},  // only lengths are compared
      {"C:\\a", "C:\\Setup\\", "C:\\a"},                   // shorter than the base
      {"Opt.txt", "C:\\Setup\\", "Opt.txt"},               // not absolute
      {"C:\\Setup\\Opt.txt", "", "C:\\Setup\\Opt.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StripBasePrefix(c.name, c.base), c.stripped);
  }
}

class NamedItemLoading : public testing::Test {
 protected:
  void SetUp() override {
    archive = folder.Write("setup.dat", BuildArchive({
                                            {"options.setup.txt", "from=archive\r\nname=Demo"},
                                            {"opt.txt", "archive opt"},
                                            {"data/a.txt", "archive slash"},
                                        }));
    folder.Write("options.setup.txt", "from=disk");
    folder.Write("disk.txt", "disk only");
    folder.Write("data\\a.txt", "disk backslash");
  }
  void TearDown() override { CloseArchive(); }

  std::string Load(std::string_view name) {
    MemoryStream item("untouched");
    LoadNamedItem(item, name);
    return std::string(item.Bytes());
  }

  TempFolder folder;
  std::string archive;
  DialogRecorder dialogs;
};

TEST_F(NamedItemLoading, ArchiveComesBeforeDisk) {
  ASSERT_TRUE(OpenArchive(archive));
  EXPECT_EQ(LoadTextItem("options.setup.txt").Value("from"), "archive");
  EXPECT_EQ(Load("OPTIONS.SETUP.TXT"), "from=archive\r\nname=Demo");
  EXPECT_EQ(Load("disk.txt"), "disk only");
  EXPECT_EQ(Load(folder.Path() + "Opt.txt"), "archive opt");  // absolute names are stripped
  // The archive is searched for the name as given, '/' and all; the disk
  // under the converted path.
  EXPECT_EQ(Load("data/a.txt"), "archive slash");
  EXPECT_EQ(Load("data\\a.txt"), "disk backslash");
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(NamedItemLoading, DiskServesWhenNoArchiveIsOpen) {
  ASSERT_TRUE(OpenArchive(archive));
  CloseArchive();  // keeps the base directory
  EXPECT_EQ(LoadTextItem("Options.Setup.txt").Value("from"), "disk");
  EXPECT_EQ(Load("opt.txt"), "untouched");
}

TEST_F(NamedItemLoading, ABadArchiveFallsBackToDisk) {
  const std::string bad = folder.Write("bad.dat", "BMB and more bytes");
  EXPECT_FALSE(OpenArchive(bad));
  EXPECT_EQ(LoadTextItem("options.setup.txt").Value("from"), "disk");
  EXPECT_EQ(dialogs.shown, (std::vector<RecordedDialog>{{DialogKind::Notice, L"Неверная сигнатура архива"}}));
}

TEST_F(NamedItemLoading, MissingItemIsReportedByTheNameAsGiven) {
  ASSERT_TRUE(OpenArchive(archive));
  EXPECT_EQ(Load("Missing.TXT"), "untouched");
  EXPECT_EQ(LoadTextItem("Missing.TXT").Lines().size(), 0u);
  EXPECT_EQ(dialogs.shown.at(0), (RecordedDialog{DialogKind::Notice, L"Не найден файл \r\nMissing.TXT"}));
  dialogs.shown.clear();
  EXPECT_EQ(Load(""), "untouched");  // an empty name asks for nothing
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(NamedItemLoading, TPackIsPositionedAtItsStart) {
  ASSERT_TRUE(OpenArchive(archive));
  const auto item = OpenNamedItem("opt.txt");
  EXPECT_EQ(item->Bytes(), "archive opt");
  EXPECT_EQ(item->Position(), 0);
}

#ifdef _WIN32
TEST_F(NamedItemLoading, AFileHeldOpenElsewhereCannotBeOpened) {
  ASSERT_TRUE(OpenArchive(archive));
  CloseArchive();
  const std::string path = folder.Path() + "options.setup.txt";
  HANDLE held =
      CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  try {
    LoadTextItem("options.setup.txt");
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(std::string(failure.what()), "Cannot open file " + path);
  }
  CloseHandle(held);
}
#endif
