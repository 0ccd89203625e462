#include "installer/start_up.h"

#include <gtest/gtest.h>

#include "pack/archive.h"
#include "pack/archive_writer.h"
#include "pack/memory_stream.h"
#include "platform/text.h"
#include "support/damaged_archive.h"
#include "support/dialog_recorder.h"
#include "support/language_scope.h"
#include "support/recording_view.h"
#include "support/temp_folder.h"

namespace {

class StartUpTest : public testing::Test {
 protected:
  StartUpResult Run() {
    return StartUp(state, view, {"C:\\windows\\", "C:\\temp\\", program.Path(), "C:\\windows\\system32\\"});
  }
  std::vector<RecordedDialog> Notices(std::initializer_list<const wchar_t*> texts) {
    std::vector<RecordedDialog> notices;
    for (const wchar_t* text : texts) notices.push_back({DialogKind::Notice, text});
    return notices;
  }

  TempFolder program;
  InstallerState state;
  RecordingView view;
  DialogRecorder dialogs;
};

}  // namespace

TEST(StartUp, ArchiveBaseName) {
  EXPECT_EQ(ArchiveBaseName("C:\\dist\\Demo.dat"), "Demo");
  EXPECT_EQ(ArchiveBaseName("C:\\dist\\a.b.dat"), "a.b");
  EXPECT_EQ(ArchiveBaseName("C:\\dist\\.dat"), "");
  EXPECT_EQ(ArchiveBaseName("C:\\dist.d\\noext"), "noext");
}

TEST_F(StartUpTest, NoDataFileEndsTheProgram) {
  program.Write("x.dat\\inside.txt", "");  // a folder named like a data file
  EXPECT_EQ(Run(), StartUpResult::NoDataFile);
  EXPECT_EQ(dialogs.shown, Notices({L"Не обнаружен файл с данными."}));
  EXPECT_EQ(view.caption, "Setup");
}

TEST_F(StartUpTest, FillsTheWindowFromTheOptions) {
  program.Write("Demo.dat",
                BuildArchive({{"options.setup.txt", "name=Demo\r\ndir_install={pfile}{name}\r\nrun=demo.exe"},
                              {"demo.exe", "MZ"}}));
  EXPECT_EQ(Run(), StartUpResult::Ready);
  EXPECT_EQ(state.archivePath, program.Path() + "Demo.dat");
  EXPECT_EQ(state.archiveBaseName, "Demo");
  EXPECT_EQ(state.appName, "Demo");
  EXPECT_EQ(state.runCommand, "demo.exe");
  EXPECT_EQ(view.caption, "Demo");
  EXPECT_EQ(view.folder, "C:\\Program Files\\Demo");
  EXPECT_TRUE(view.runEnabled);
  EXPECT_EQ(ArchiveState.archivePath, "");  // closed until the installation run
  EXPECT_TRUE(dialogs.shown.empty());
}

// The options are code page 1251, from the archive or from disk, whatever
// the system's code page.
TEST_F(StartUpTest, ReadsOptionsInCodePage1251) {
  const std::string options = "name=\xC4\xE5\xEC\xEE\r\ndir_install=D:\\\xCF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xFB\\{name}";
  for (const bool inArchive : {true, false}) {
    SCOPED_TRACE(inArchive);
    TempFolder folder;
    folder.Write("setup.dat", inArchive ? BuildArchive({{"options.setup.txt", options}}) : "");
    if (!inArchive) folder.Write("options.setup.txt", options);
    StartUp(state, view, {"C:\\windows\\", "C:\\temp\\", folder.Path(), "C:\\windows\\system32\\"});
    EXPECT_EQ(view.caption, "Демо");
    EXPECT_EQ(view.folder, "D:\\Программы\\Демо");
  }
}

TEST_F(StartUpTest, DefaultsWithoutNameOrFolder) {
  program.Write("a.b.dat", BuildArchive({{"options.setup.txt", "run=\r\nother=1"}}));
  EXPECT_EQ(Run(), StartUpResult::Ready);
  EXPECT_EQ(view.caption, "a.b");
  EXPECT_EQ(view.folder, program.Path());
  EXPECT_FALSE(view.runEnabled);
}

TEST_F(StartUpTest, MissingOptionsShowTheNotFoundMessage) {
  program.Write("Demo.dat", BuildArchive({{"demo.exe", "MZ"}}));
  EXPECT_EQ(Run(), StartUpResult::Ready);
  EXPECT_EQ(dialogs.shown, Notices({L"Не найден файл \r\noptions.setup.txt"}));
  EXPECT_EQ(view.caption, "Demo");
  EXPECT_EQ(view.folder, program.Path());
  EXPECT_FALSE(view.runEnabled);
}

TEST_F(StartUpTest, WrongSignatureTakesTheOptionsFromDisk) {
  program.Write("Demo.dat", "XYZ not an archive");
  program.Write("options.setup.txt", "name=From disk\r\ndir_install=D:\\Apps\\{name}");
  EXPECT_EQ(Run(), StartUpResult::Ready);
  EXPECT_EQ(dialogs.shown, Notices({L"Неверная сигнатура архива"}));
  EXPECT_EQ(view.caption, "From disk");
  EXPECT_EQ(view.folder, "D:\\Apps\\From disk");
}

// A data file that is not what was packed ends the program before the
// window shows, also when only its options item is damaged.
TEST_F(StartUpTest, ADamagedDataFileEndsTheProgram) {
  const std::vector<MemoryEntry> entries = {{"options.setup.txt", "name=Demo"}, {"demo.exe", "MZ"}};
  std::string unmarked = BuildArchive(entries, Checksums::Yes);
  unmarked[3] = 0;  // the header no longer says there are checksums
  struct Case {
    std::string bytes;
    std::string message;
  };
  const Case cases[] = {
      {DamagedArchive(entries, "options.setup.txt"), DamagedText("options.setup.txt")},
      {unmarked, DamagedText("Demo.dat")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    dialogs.shown.clear();
    program.Write("Demo.dat", c.bytes);
    EXPECT_EQ(Run(), StartUpResult::Damaged);
    EXPECT_EQ(dialogs.shown, (std::vector<RecordedDialog>{{DialogKind::Notice, Utf8ToWide(c.message)}}));
    EXPECT_EQ(view.caption, "Setup");
    EXPECT_EQ(ArchiveState.archivePath, "");
  }
  // Undamaged, it starts as any other.
  program.Write("Demo.dat", BuildArchive(entries, Checksums::Yes));
  EXPECT_EQ(Run(), StartUpResult::Ready);
  EXPECT_EQ(view.caption, "Demo");
}

// A bound installer takes the data file it is bound to, wherever it stands
// in the listing, and nothing from disk beside it: not even options its
// data file lacks.
TEST_F(StartUpTest, ABoundInstallerTakesOnlyItsOwnDataFile) {
  const std::string own = BuildArchive({{"demo.exe", "MZ"}}, Checksums::Yes);
  program.Write("aaa.dat", BuildArchive({{"options.setup.txt", "name=Foreign"}}, Checksums::Yes));
  program.Write("own.dat", own);
  program.Write("options.setup.txt", "name=From disk");
  MemoryStream stream(own);
  state.binding = {BindingKind::Bound, *ReadIdentity(stream)};
  EXPECT_EQ(Run(), StartUpResult::Ready);
  EXPECT_EQ(state.archivePath, program.Path() + "own.dat");
  EXPECT_EQ(dialogs.shown, Notices({L"Не найден файл \r\noptions.setup.txt"}));
  EXPECT_EQ(view.caption, "own");

  // Without it, nothing starts.
  dialogs.shown.clear();
  program.Write("own.dat", BuildArchive({{"demo.exe", "MZ"}}));  // the same entries, without checksums
  EXPECT_EQ(Run(), StartUpResult::NoDataFile);
  EXPECT_EQ(dialogs.shown, Notices({L"Не обнаружен файл с данными этой установки. Получите новую копию установки."}));
}

// The volumes of a payload are found by their identities, whatever their
// names and order in the folder; the first missing one is named.
TEST_F(StartUpTest, ABoundInstallerFindsEveryVolumeOrNamesTheMissingOne) {
  const std::string volumes[] = {BuildArchive({{"options.setup.txt", "name=Big"}}, Checksums::Yes),
                                 BuildArchive({{"b.bin", "B"}}, Checksums::Yes),
                                 BuildArchive({{"c.bin", "C"}}, Checksums::Yes)};
  state.binding = {BindingKind::Bound};
  for (size_t i = 0; i < 3; ++i) {
    MemoryStream stream(volumes[i]);
    (i == 0 ? state.binding.identity : state.binding.laterVolumes.emplace_back()) = *ReadIdentity(stream);
  }
  program.Write("Big.dat", volumes[0]);
  program.Write("Big-2.dat", volumes[2]);  // swapped
  program.Write("Big-3.dat", volumes[1]);
  EXPECT_EQ(Run(), StartUpResult::Ready);
  EXPECT_EQ(state.archivePath, program.Path() + "Big.dat");
  EXPECT_EQ(state.laterVolumePaths, (std::vector<std::string>{program.Path() + "Big-3.dat", program.Path() + "Big-2.dat"}));
  EXPECT_EQ(view.caption, "Big");

  program.Write("Big-3.dat", BuildArchive({{"b.bin", "other"}}, Checksums::Yes));  // a foreign one in its place
  EXPECT_EQ(Run(), StartUpResult::NoDataFile);
  EXPECT_EQ(dialogs.shown,
            Notices({L"Не обнаружен файл с данными этой установки (2 из 3). Получите новую копию установки."}));
}

TEST_F(StartUpTest, TheOptionsChooseTheLanguageOverTheBrandedOne) {
  struct Case {
    const char* optionsLine;
    const char* branded;  // the language start-up begins in; null: none
    const char* spoken;   // null: none
  };
  const Case cases[] = {
      {"language=de", nullptr, "de"}, {"language=ja", "fr", "ja"}, {"", "fr", "fr"},
      {"language=", "fr", "fr"},      {"", nullptr, nullptr},       {"language=xx", nullptr, "auto"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.optionsLine);
    const LanguageScope branded(c.branded ? FindLanguage(c.branded) : nullptr);
    program.Write("Demo.dat", BuildArchive({{"options.setup.txt", std::string("name=Demo\r\n") + c.optionsLine}}));
    ASSERT_EQ(Run(), StartUpResult::Ready);
    // An unknown tag means the user's language (none natively, Russian under
    // the tests' Wine), else English.
    const Language* spoken = !c.spoken ? nullptr
                             : std::string_view(c.spoken) == "auto" ? PickLanguage("auto", UserLanguageTag())
                                                                    : FindLanguage(c.spoken);
    EXPECT_EQ(CurrentLanguage(), spoken);
  }
}

TEST_F(StartUpTest, WhatIsSaidBeforeTheOptionsSpeaksTheBrandedLanguage) {
  const LanguageScope german(FindLanguage("de"));
  EXPECT_EQ(Run(), StartUpResult::NoDataFile);
  EXPECT_EQ(dialogs.shown, Notices({L"Die Datendatei wurde nicht gefunden."}));
}
