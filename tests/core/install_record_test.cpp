#include "pack/install_record.h"

#include <gtest/gtest.h>

namespace {

const InstallRecord kRecord = {"de", "Demo App", "Vendor.Demo", {"bin", "bin\\plugins", "Данные"},
                               {"bin\\app.exe", "bin\\plugins\\a.dll", "Данные\\файл.txt", "readme.txt"}};

void ExpectSame(const InstallRecord& a, const InstallRecord& b) {
  EXPECT_EQ(a.language, b.language);
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.key, b.key);
  EXPECT_EQ(a.folders, b.folders);
  EXPECT_EQ(a.files, b.files);
}

}  // namespace

TEST(InstallRecord, ReadsBackWhatWasWritten) {
  const std::optional<InstallRecord> read = ParseInstallRecord(InstallRecordText(kRecord));
  ASSERT_TRUE(read);
  ExpectSame(*read, kRecord);
}

// A record that names anything but a plain name below the target folder,
// or that was changed by a byte, is refused whole: nothing is removed.
TEST(InstallRecord, RefusesADamagedOrEditedRecord) {
  const std::string text = InstallRecordText(kRecord);
  const auto withFile = [](const std::string& name) {
    InstallRecord record = kRecord;
    record.files.push_back(name);
    return InstallRecordText(record);
  };
  const auto withKey = [](const std::string& key) {
    InstallRecord record = kRecord;
    record.key = key;
    return InstallRecordText(record);
  };
  std::string edited = text;
  edited[edited.find("app.exe")] = 'A';
  const std::string cases[] = {
      edited,
      text.substr(0, text.size() - 1),
      text.substr(0, text.find("sha256")),
      "",
      withFile("..\\outside.txt"),
      withFile("C:\\Windows\\system32\\kernel32.dll"),
      withFile("\\\\server\\share\\x"),
      withFile("sub\\..\\..\\x"),
      withKey(""),
      withKey("..\\Other"),
      "Setup install record 2\n" + text.substr(text.find('\n') + 1),
  };
  for (const std::string& bad : cases) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseInstallRecord(bad));
  }
}

// An update adds what it wrote; a name in other letter case is the same
// file, and the later run's name, key and language are the record's.
TEST(InstallRecord, AnUpdateAddsWhatItWrote) {
  InstallRecord record = kRecord;
  record.Add({"ja", "Demo App 2", "Vendor.Demo", {"lib"}, {"BIN\\APP.EXE", "lib\\new.dll"}});
  EXPECT_EQ(record.language, "ja");
  EXPECT_EQ(record.name, "Demo App 2");
  EXPECT_EQ(record.folders, (std::vector<std::string>{"bin", "bin\\plugins", "Данные", "lib"}));
  EXPECT_EQ(record.files, (std::vector<std::string>{"bin\\app.exe", "bin\\plugins\\a.dll", "Данные\\файл.txt",
                                                    "readme.txt", "lib\\new.dll"}));
}

TEST(InstallRecord, TheShortcutIsNamedAfterTheProgram) {
  EXPECT_EQ(ShortcutName("Demo App"), "Demo App");
  EXPECT_EQ(ShortcutName("A/B: \"C\" <D>|E?*\\F"), "A_B_ _C_ _D__E___F");
  EXPECT_EQ(ShortcutName("Trailing. . "), "Trailing");
  EXPECT_EQ(ShortcutName(""), "Setup");
}
