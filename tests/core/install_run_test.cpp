#include "installer/install_run.h"

#include <gtest/gtest.h>

#include "pack/archive.h"
#include "pack/archive_writer.h"
#include "pack/block_table.h"
#include "pack/install_record.h"
#include "pack/memory_stream.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "support/damaged_archive.h"
#include "support/dialog_recorder.h"
#include "support/recording_view.h"
#include "support/temp_folder.h"
#ifdef _WIN32
#include <windows.h>

#include "support/windows_rules_win.h"
#endif

namespace {

using Events = std::vector<std::string>;

class InstallRunTest : public testing::Test {
 protected:
  void TearDown() override { CloseArchive(); }

  void Pack(const std::vector<MemoryEntry>& entries) {
    state.archivePath = source.Write("demo.dat", BuildArchive(entries));
  }
  // An installer bound to these data files, stored as v1.dat, v2.dat...
  void PackVolumes(const std::vector<std::string>& volumes) {
    state.binding = {BindingKind::Bound};
    state.laterVolumePaths.clear();
    for (size_t i = 0; i < volumes.size(); ++i) {
      const std::string path = source.Write("v" + std::to_string(i + 1) + ".dat", volumes[i]);
      MemoryStream stream(volumes[i]);
      (i == 0 ? state.binding.identity : state.binding.laterVolumes.emplace_back()) = *ReadIdentity(stream);
      (i == 0 ? state.archivePath : state.laterVolumePaths.emplace_back()) = path;
    }
  }

  // Clicks Install with the folder box text.
  void Install(const std::string& folderBox) {
    view.folder = folderBox;
    InstallClicked(state, view, shell);
  }

  std::string Target() const { return target.Path() + "app"; }
  // A target whose own path is longer than MAX_PATH.
  std::string LongTarget() const { return Target() + "\\" + std::string(150, 'l') + "\\" + std::string(150, 'm'); }

  TempFolder source;
  TempFolder target;
  InstallerState state{"run.exe", "Demo", "demo", ""};
  RecordingView view;
  RecordingShell shell{view.events};
  DialogRecorder dialogs;
};

const std::string kBig(3 * kCopyChunkSize + 17, 'x');

// Writes a file below `folder` that was last written a day ago; returns
// that time as the file system keeps it.
std::filesystem::file_time_type WriteOld(const TempFolder& folder, const std::string& name,
                                         const std::string& content) {
  const std::filesystem::path path = TempFolder::Host(folder.Write(name, content));
  std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(24));
  return std::filesystem::last_write_time(path);
}

std::filesystem::file_time_type LastWritten(const TempFolder& folder, const std::string& name) {
  return std::filesystem::last_write_time(TempFolder::Host(folder.Path() + name));
}

}  // namespace

TEST_F(InstallRunTest, CopiesEveryEntryBelowTheFolderThenFinishes) {
  Pack({{"options.setup.txt", "name=Demo"},
        {"a.txt", "A"},
        {"sub\\b.txt", std::string("B\0b", 3), true},
        {"sub\\deeper\\c.txt", ""},
        {"big.bin", kBig, true}});
  for (const std::string& folderBox : {Target(), Target() + "\\"}) {
    SCOPED_TRACE(folderBox);
    view.events.clear();
    Install(folderBox);
    EXPECT_EQ(target.Read("app\\options.setup.txt"), "name=Demo");
    EXPECT_EQ(target.Read("app\\a.txt"), "A");
    EXPECT_EQ(target.Read("app\\sub\\b.txt"), std::string("B\0b", 3));
    EXPECT_TRUE(target.Exists("app\\sub\\deeper\\c.txt"));
    EXPECT_EQ(target.Read("app\\big.bin"), kBig);
    EXPECT_EQ(view.events, (Events{"disable", "range 5", "position 1", "position 2", "position 3", "position 4",
                                   "position 5", "position 0", "open " + folderBox, "current " + folderBox,
                                   "start run.exe from " + Target() + "\\", "close"}));
    EXPECT_EQ(ArchiveState.archivePath, "");  // closed again
  }
  EXPECT_GT(view.messagePumps, 4);  // between chunks of the big entry too
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(InstallRunTest, ReplacesExistingFilesWhole) {
  Pack({{"a.txt", "new"}});
  target.Write("app\\a.txt", "the old and longer content");
  Install(Target());
  EXPECT_EQ(target.Read("app\\a.txt"), "new");
}

// An update writes only what changed: a file that holds its entry's bytes
// stays as it is, its time included; one of the entry's size that differs
// anywhere, and one of another size, are replaced. Small entries (the
// workers') and large ones (the run's own) alike.
TEST_F(InstallRunTest, AnUpdateWritesOnlyWhatChanged) {
  std::string bigChanged = kBig;
  bigChanged[kBig.size() / 2] = 'y';
  struct Case {
    const char* name;
    std::string installed, packed;
    bool rewritten;
  };
  const Case cases[] = {
      {"same.txt", "same", "same", false},           {"same.bin", kBig, kBig, false},
      {"empty.txt", "", "", false},                  {"middle.txt", "abcde", "abXde", true},
      {"middle.bin", kBig, bigChanged, true},        {"last.bin", kBig, kBig.substr(0, kBig.size() - 1) + "y", true},
      {"shorter.txt", "longer", "short", true},      {"longer.bin", kBig.substr(0, 1000), kBig, true},
  };
  std::vector<MemoryEntry> entries;
  std::vector<std::filesystem::file_time_type> before;
  for (const Case& c : cases) {
    entries.push_back({c.name, c.packed});
    before.push_back(WriteOld(target, std::string("app\\") + c.name, c.installed));
  }
  Pack(entries);
  Install(Target());
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(target.Read(std::string("app\\") + c.name), c.packed);
    EXPECT_EQ(LastWritten(target, std::string("app\\") + c.name) != before[i], c.rewritten);
  }
  // Every entry counts in the progress, written or not.
  EXPECT_NE(std::find(view.events.begin(), view.events.end(), "position " + std::to_string(std::size(cases))),
            view.events.end());
  EXPECT_EQ(view.events.back(), "close");
}

// Two entries for one file: the later one's content stays, as when they
// are written one after the other. Here the earlier one differs from the
// file installed and the later one equals it, so the later one, compared
// on the other writer, must see what the earlier one wrote. Names that
// differ in letter case only name one file on Windows.
TEST_F(InstallRunTest, TheLastEntryForAFileIsWhatStays) {
  std::vector<MemoryEntry> entries;
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) {
    const std::string name = "f" + std::to_string(i) + ".txt";
    std::string later = name;
#ifdef _WIN32
    if (i % 2) later = "F" + std::to_string(i) + ".TXT";
#endif
    entries.push_back({name, "the earlier entry, of another size"});
    entries.push_back({later, "old " + std::to_string(i)});
    target.Write("app\\" + name, "old " + std::to_string(i));
    names.push_back(name);
  }
  Pack(entries);
  Install(Target());
  for (int i = 0; i < 40; ++i) EXPECT_EQ(target.Read("app\\" + names[i]), "old " + std::to_string(i)) << i;
  EXPECT_EQ(view.events.back(), "close");
}

// Whether a file is compared depends on the tree and the data file alone:
// unchanged files after a long run of changed ones are still left alone,
// their times kept, and under Windows' rules one that a program holds
// (and so could not be replaced) passes.
TEST_F(InstallRunTest, EveryFileOfItsEntrysSizeIsCompared) {
  std::vector<MemoryEntry> entries;
  for (int i = 0; i < 300; ++i) {
    const std::string name = "changed" + std::to_string(i) + ".txt";
    entries.push_back({name, "new " + std::to_string(i)});
    target.Write("app\\" + name, "old " + std::to_string(i));
  }
  std::vector<std::filesystem::file_time_type> before;
  for (int i = 0; i < 20; ++i) {
    const std::string name = "same" + std::to_string(i) + ".txt";
    entries.push_back({name, "same " + std::to_string(i)});
    before.push_back(WriteOld(target, "app\\" + name, "same " + std::to_string(i)));
  }
  Pack(entries);
#ifdef _WIN32
  windows_rules::HoldFile({L"same*.txt", 0, 60000});
#endif
  Install(Target());
#ifdef _WIN32
  windows_rules::Reset();
#endif
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(view.events.back(), "close");
  for (int i = 0; i < 20; ++i) EXPECT_EQ(LastWritten(target, "app\\same" + std::to_string(i) + ".txt"), before[i]) << i;
  EXPECT_EQ(target.Read("app\\changed299.txt"), "new 299");
}

TEST_F(InstallRunTest, PostActionsFollowTheOptions) {
  Pack({});  // an empty data file: nothing to copy, still a success
  struct Case {
    bool goToFolder, run;
    std::string runCommand;
    Events after;
  };
  const Case cases[] = {
      {false, false, "run.exe", {"close"}},
      {true, false, "run.exe", {"open " + Target(), "close"}},
      {false, true, "run.exe", {"current " + Target(), "start run.exe from " + Target() + "\\", "close"}},
      {true, true, "", {"open " + Target(), "close"}},  // no command, nothing to start
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.goToFolder << c.run << c.runCommand);
    view.events.clear();
    view.goToFolder = c.goToFolder, view.run = c.run, state.runCommand = c.runCommand;
    Install(Target());
    Events expected{"disable", "range 0", "position 0"};
    expected.insert(expected.end(), c.after.begin(), c.after.end());
    EXPECT_EQ(view.events, expected);
  }
}

TEST_F(InstallRunTest, AFolderThatCannotBeMadeIsAWarning) {
  Pack({{"a.txt", "A"}});
  target.Write("file", "");
  Install(target.Path() + "file\\sub");
  EXPECT_EQ(dialogs.shown, (std::vector<RecordedDialog>{{DialogKind::Warning, L"Невозможно создать каталог"}}));
  EXPECT_TRUE(view.events.empty());
}

TEST_F(InstallRunTest, AnEmptyFolderBoxFails) {
  Pack({{"a.txt", "A"}});
  try {
    Install("");
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_STREQ(failure.what(), "Unable to create directory");
  }
  EXPECT_TRUE(view.events.empty());
}

TEST_F(InstallRunTest, AFailedWriteStopsTheRunAndKeepsWhatWasThere) {
  Pack({{"a.txt", "A"}, {"blocked", "B"}, {"c.txt", "C"}});
  target.Write("app\\blocked\\inside.txt", "kept");  // a folder stands where a file should go
  try {
    Install(Target());
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_TRUE(std::string_view(failure.what()).starts_with("Cannot create file " + Target() + "\\blocked\r\n"))
        << failure.what();
  }
  EXPECT_EQ(view.events, (Events{"disable", "range 3", "position 1"}));  // no post-actions, no closing
  EXPECT_EQ(target.Read("app\\a.txt"), "A");
  EXPECT_EQ(target.Read("app\\blocked\\inside.txt"), "kept");
  EXPECT_FALSE(target.Exists("app\\c.txt"));
  EXPECT_NE(ArchiveState.archivePath, "");  // the archive stays open
}

// Small entries are written on worker threads, yet the first failure stops
// the run as if one file followed the other: everything before it stays,
// nothing after it is left behind, and a file it would have replaced keeps
// its content.
TEST_F(InstallRunTest, AFailureAmongManySmallEntriesLeavesNothingAfterIt) {
  std::vector<MemoryEntry> entries;
  for (int i = 0; i < 60; ++i) entries.push_back({"f" + std::to_string(i) + ".txt", "new " + std::to_string(i)});
  Pack(entries);
  target.Write("app\\f20.txt\\inside.txt", "a folder stands where f20.txt should go");
  target.Write("app\\f40.txt", "old 40");
  try {
    Install(Target());
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_TRUE(std::string_view(failure.what()).starts_with("Cannot create file " + Target() + "\\f20.txt\r\n"))
        << failure.what();
  }
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(target.Read("app\\f" + std::to_string(i) + ".txt"), "new " + std::to_string(i));
  for (int i = 21; i < 60; ++i) {
    if (i != 40) {
      EXPECT_FALSE(target.Exists("app\\f" + std::to_string(i) + ".txt")) << i;
    }
  }
  EXPECT_EQ(target.Read("app\\f40.txt"), "old 40");
  std::vector<std::string> left;
  ListFiles(Target(), "*", left);
  EXPECT_EQ(left.size(), 21u);  // f0 to f19 and f40: no temporary file stays
  Events expected{"disable", "range 60"};
  for (int i = 1; i <= 20; ++i) expected.push_back("position " + std::to_string(i));
  EXPECT_EQ(view.events, expected);  // in order, each once, and no post-actions
}

// Content that differs from its checksum stops the run as a failed write
// does, whether a worker writes it (a small entry) or the run itself (a
// large one, damaged in its last piece); also where the file installed
// holds exactly the damaged bytes, as when a download resumed over the
// last version's file kept that file's bytes under the new checksums.
TEST_F(InstallRunTest, DamagedContentStopsTheRunAsAFailedWriteDoes) {
  const auto damaged = [](std::string content) {
    content.back() ^= 0x20;  // as DamagedArchive stores it
    return content;
  };
  struct Case {
    std::string content;
    std::string installed;  // a sound file of the same size, or the damaged bytes
  };
  const Case cases[] = {{"new 20", "old 20"}, {kBig, kBig}, {"new 20", damaged("new 20")}, {kBig, damaged(kBig)}};
  for (const auto& [content, installed] : cases) {
    SCOPED_TRACE(content.size());
    SCOPED_TRACE(installed == damaged(content) ? "the damaged bytes installed" : "a sound file installed");
    std::vector<MemoryEntry> entries;
    for (int i = 0; i < 40; ++i) entries.push_back({"f" + std::to_string(i) + ".txt", "new " + std::to_string(i)});
    entries[20].content = content;
    state.archivePath = source.Write("demo.dat", DamagedArchive(entries, "f20.txt"));
    target.Write("app\\f20.txt", installed);
    target.Write("app\\f30.txt", "old 30");
    view.events.clear();
    try {
      Install(Target());
      ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.what(), DamagedText("f20.txt"));
    }
    for (int i = 0; i < 20; ++i)
      EXPECT_EQ(target.Read("app\\f" + std::to_string(i) + ".txt"), "new " + std::to_string(i));
    EXPECT_EQ(target.Read("app\\f20.txt"), installed);
    EXPECT_EQ(target.Read("app\\f30.txt"), "old 30");
    std::vector<std::string> left;
    ListFiles(Target(), "*", left);
    EXPECT_EQ(left.size(), 22u);  // f0 to f20 and f30: nothing after f20, no temporary file
    Events expected{"disable", "range 40"};
    for (int i = 1; i <= 20; ++i) expected.push_back("position " + std::to_string(i));
    EXPECT_EQ(view.events, expected);  // no post-actions
    CloseArchive();
    std::error_code ignored;
    std::filesystem::remove_all(TempFolder::Host(Target()), ignored);
  }
}

// Also below a target longer than MAX_PATH, where the system's own
// clean-up of names (trailing dots, device names) no longer applies.
TEST_F(InstallRunTest, RefusesNamesThatLeaveTheFolderBeforeWritingAnything) {
  for (const std::string& folder : {Target(), LongTarget()}) {
    for (const std::string name : {"..\\evil.txt", "sub\\..\\..\\evil.txt", "../evil.txt", "C:\\evil.txt", "\\evil.txt",
                                   "a:stream", "nul.txt", "dot.", "space ", "sub.\\x", "sub\\\\x"}) {
      SCOPED_TRACE(folder.size());
      SCOPED_TRACE(name);
      view.events.clear();
      dialogs.shown.clear();
      Pack({{"first.txt", "1"}, {name, "evil"}});
      Install(folder);
      EXPECT_EQ(dialogs.shown,
                (std::vector<RecordedDialog>{{DialogKind::Notice, L"Недопустимое имя файла \r\n" + Utf8ToWide(name)}}));
      EXPECT_EQ(view.events, (Events{"disable", "range 2"}));
      EXPECT_FALSE(target.Exists(folder.substr(target.Path().size()) + "\\first.txt"));
      EXPECT_FALSE(target.Exists("evil.txt"));
      EXPECT_FALSE(target.Exists("app\\evil.txt"));
    }
  }
}

// Paths past MAX_PATH and names in any script are installed like others.
TEST_F(InstallRunTest, InstallsLongPathsAndNamesOfAnyScript) {
  const std::string deepName =
      std::string(80, 'a') + "\\" + std::string(80, 'b') + "\\" + std::string(80, 'c') + ".txt";
  Pack({{deepName, "deep"}, {"Документ.txt", "doc"}, {"данные\\база.dat", "base"}});
  const std::string folder = LongTarget() + "\\Zoë 日本";
  Install(folder);
  EXPECT_TRUE(dialogs.shown.empty());
  const std::string below = folder.substr(target.Path().size()) + "\\";
  EXPECT_GT((folder + "\\" + deepName).size(), 500u);
  EXPECT_EQ(target.Read(below + deepName), "deep");
  EXPECT_EQ(target.Read(below + "Документ.txt"), "doc");
  EXPECT_EQ(target.Read(below + "данные\\база.dat"), "base");
}

#ifdef _WIN32
// Windows refuses to rename over a file that a scanner holds for a moment,
// and over a read-only one (support/windows_rules_win.h): the run waits
// for the first, with the window kept responsive, and replaces the second,
// small entries and large ones alike.
TEST_F(InstallRunTest, ReinstallsOverHeldAndReadOnlyFiles) {
  Pack({{"a.txt", "new a"}, {"b.txt", "new b"}, {"big.bin", kBig}});
  for (const char* name : {"app\\a.txt", "app\\b.txt", "app\\big.bin"}) target.Write(name, "old");
  SetFileAttributesW(Utf8ToWide(target.Path() + "app\\b.txt").c_str(), FILE_ATTRIBUTE_READONLY);
  windows_rules::HoldFile({L"a.txt", 0, 300});
  windows_rules::HoldFile({L"big.bin", 3});
  Install(Target());
  windows_rules::Reset();
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(target.Read("app\\a.txt"), "new a");
  EXPECT_EQ(target.Read("app\\b.txt"), "new b");
  EXPECT_EQ(target.Read("app\\big.bin"), kBig);
  EXPECT_EQ(view.events.back(), "close");
  EXPECT_GT(view.messagePumps, 20);  // every 10 ms of the 300
}

// A file that another program holds without read sharing cannot be
// compared: it is replaced as before, though it held the entry's bytes.
// One that is left alone keeps its attributes too.
TEST_F(InstallRunTest, AFileThatCannotBeReadIsReplacedAsBefore) {
  Pack({{"held.txt", "same"}, {"held.bin", kBig}, {"readonly.txt", "same"}});
  const auto heldText = WriteOld(target, "app\\held.txt", "same");
  const auto heldBig = WriteOld(target, "app\\held.bin", kBig);
  const auto readOnlyText = WriteOld(target, "app\\readonly.txt", "same");
  const std::wstring readOnly = Utf8ToWide(target.Path() + "app\\readonly.txt");
  SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
  windows_rules::HoldWithoutReadSharing(L"held.*");
  Install(Target());
  windows_rules::Reset();
  EXPECT_EQ(view.events.back(), "close");
  EXPECT_NE(LastWritten(target, "app\\held.txt"), heldText);
  EXPECT_NE(LastWritten(target, "app\\held.bin"), heldBig);
  EXPECT_EQ(target.Read("app\\held.bin"), kBig);
  EXPECT_EQ(LastWritten(target, "app\\readonly.txt"), readOnlyText);
  EXPECT_EQ(GetFileAttributesW(readOnly.c_str()) & FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_READONLY);
  SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A close that reports a failed write (a network share's held-back write)
// stops the run where it happens, on a worker as anywhere.
TEST_F(InstallRunTest, AFailedCloseStopsTheRunAsAFailedWriteDoes) {
  std::vector<MemoryEntry> entries;
  for (int i = 0; i < 10; ++i) entries.push_back({"f" + std::to_string(i) + ".txt", "new"});
  Pack(entries);
  windows_rules::FailCloseOf(L"f5.txt");
  EXPECT_THROW(
      try { Install(Target()); } catch (const Failure& failure) {
        EXPECT_STREQ(failure.what(), "Stream write error");
        throw;
      },
      Failure);
  windows_rules::Reset();
  std::vector<std::string> left;
  ListFiles(Target(), "*", left);
  EXPECT_EQ(left.size(), 5u);  // f0 to f4
  EXPECT_FALSE(target.Exists("app\\f5.txt"));
  EXPECT_EQ(view.events.back(), "position 5");
}
#endif

TEST_F(InstallRunTest, AVanishedDataFileIsNoSuccess) {
  state.archivePath = source.Path() + "gone.dat";
  Install(Target());
  EXPECT_EQ(
      dialogs.shown,
      (std::vector<RecordedDialog>{{DialogKind::Notice, L"Не найден файл \r\n" + Utf8ToWide(state.archivePath)}}));
  EXPECT_EQ(view.events, Events{"disable"});
}

// A payload of several data files installs as one run: one progress range,
// the volumes in order, post-actions after the last.
TEST_F(InstallRunTest, InstallsEveryVolumeInOrderAsOneRun) {
  PackVolumes({BuildArchive({{"a.txt", "A"}, {"options.setup.txt", "name=Demo"}}, Checksums::Yes),
               BuildArchive({{"big.bin", kBig, true}, {"sub\\b.txt", "B"}}, Checksums::Yes),
               BuildArchive({{"sub\\c.txt", "C"}}, Checksums::Yes)});
  Install(Target());
  EXPECT_EQ(target.Read("app\\a.txt"), "A");
  EXPECT_EQ(target.Read("app\\big.bin"), kBig);
  EXPECT_EQ(target.Read("app\\sub\\b.txt"), "B");
  EXPECT_EQ(target.Read("app\\sub\\c.txt"), "C");
  EXPECT_EQ(view.events, (Events{"disable", "range 5", "position 1", "position 2", "position 3", "position 4",
                                 "position 5", "position 0", "open " + Target(), "current " + Target(),
                                 "start run.exe from " + Target() + "\\", "close"}));
  EXPECT_EQ(ArchiveState.archivePath, "");
  EXPECT_TRUE(dialogs.shown.empty());
}

// Whatever is wrong with a volume, the run installs nothing wrong, does
// nothing after it, and names the data file at fault.
TEST_F(InstallRunTest, AVolumeAtFaultStopsTheRunAndIsNamed) {
  const std::vector<MemoryEntry> last = {{"c.txt", "C"}, {"d.txt", "D"}};
  const auto volumes = [&](std::string third) {
    return std::vector<std::string>{BuildArchive({{"a.txt", "A"}}, Checksums::Yes),
                                    BuildArchive({{"b.txt", "B"}}, Checksums::Yes), std::move(third)};
  };
  struct Case {
    const char* what;
    std::string third;                    // as it is when Install is clicked
    std::function<void()> duringTheRun;   // once the first two are installed
    std::string failure;                  // what the run throws, if it does
    std::vector<RecordedDialog> notices;  // else what it says
    bool writesTheFirstTwo = true;
  };
  const Case cases[] = {
      {"a damaged content in the last", DamagedArchive(last, "d.txt"), {}, DamagedText("v3.dat (d.txt)"), {}},
      {"the last changed for another data file when its turn comes", BuildArchive(last, Checksums::Yes),
       [&] { source.Write("v3.dat", BuildArchive({{"c.txt", "other"}}, Checksums::Yes)); }, DamagedText("v3.dat"), {}},
      {"the last gone when its turn comes", BuildArchive(last, Checksums::Yes),
       [&] { std::filesystem::remove(TempFolder::Host(source.Path() + "v3.dat")); }, "",
       {{DialogKind::Notice, L"Не найден файл \r\n" + Utf8ToWide(source.Path() + "v3.dat")}}},
      {"a name in the last that leaves the folder", BuildArchive({{"..\\evil.txt", "E"}}, Checksums::Yes), {}, "",
       {{DialogKind::Notice, L"Недопустимое имя файла \r\n..\\evil.txt"}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PackVolumes(volumes(c.third));
    view.events.clear();
    dialogs.shown.clear();
    view.onPosition = [&](int position) {
      if (position == 2 && c.duringTheRun) c.duringTheRun();
    };
    try {
      Install(Target());
      EXPECT_EQ(c.failure, "");
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.what(), c.failure);
    }
    EXPECT_EQ(dialogs.shown, c.notices);
    EXPECT_EQ(target.Exists("app\\a.txt") && target.Exists("app\\b.txt"), c.writesTheFirstTwo);
    EXPECT_FALSE(target.Exists("app\\d.txt"));
    EXPECT_NE(view.events.back(), "close");
    CloseArchive();
    std::error_code ignored;
    std::filesystem::remove_all(TempFolder::Host(Target()), ignored);
  }
}

// With uninstall=yes, once every file is in place: the uninstaller and the
// record of what this run wrote (not a file that stood there already with
// the same bytes, nor the user's own), the shortcut, the registration.
TEST_F(InstallRunTest, RegistersWhatItWroteOnceEveryFileIsInPlace) {
  Pack({{"bin\\app.exe", "program"}, {"bin\\same.dll", "same"}, {"doc\\deep\\notes.txt", "notes"}});
  target.Write("app\\bin\\same.dll", "same");
  target.Write("app\\mine.txt", "the user's");
  state.appName = "Demo: App";
  state.registration = {true, "", "Vendor", "1.0", "bin\\app.exe"};
  Install(Target());
  EXPECT_EQ(target.Read("app\\uninstall.exe"), "the uninstaller");
  const std::optional<InstallRecord> record = ParseInstallRecord(target.Read("app\\uninstall.dat"));
  ASSERT_TRUE(record);
  EXPECT_EQ(record->files, (std::vector<std::string>{"bin\\app.exe", "doc\\deep\\notes.txt"}));
  EXPECT_EQ(record->folders, (std::vector<std::string>{"doc", "doc\\deep"}));
  EXPECT_EQ(record->key, "Demo: App");
  const std::string root = FullPathOf(Target()) + "\\";
  const Events tail(view.events.end() - 8, view.events.end());
  EXPECT_EQ(tail, (Events{"position 3", "shortcut Demo_ App to " + root + "bin\\app.exe in " + root,
                          "register Demo: App", "position 0", "open " + Target(), "current " + Target(),
                          "start run.exe from " + root, "close"}));
  ASSERT_EQ(shell.registered.size(), 1u);
  const InstalledProgram& program = shell.registered[0];
  EXPECT_EQ(program.displayName, "Demo: App");
  EXPECT_EQ(program.publisher, "Vendor");
  EXPECT_EQ(program.displayVersion, "1.0");
  EXPECT_EQ(program.installLocation, FullPathOf(Target()));
  EXPECT_EQ(program.uninstallString, "\"" + root + "uninstall.exe\"");
  EXPECT_EQ(program.displayIcon, root + "bin\\app.exe");
  EXPECT_EQ(program.estimatedSizeKiB, 1u);
  EXPECT_EQ(program.installDate.size(), 8u);
}

// A run that fails registers nothing; one without the keys writes exactly
// the payload.
TEST_F(InstallRunTest, RegistersNothingWhenTheRunFailsOrTheOptionsDoNotAsk) {
  Pack({{"a.txt", "A"}, {"blocked", "B"}});
  target.Write("app\\blocked\\inside.txt", "a folder where a file should go");
  state.registration = {true, "Demo", "", "", ""};
  EXPECT_THROW(Install(Target()), Failure);
  EXPECT_FALSE(target.Exists("app\\uninstall.exe"));
  EXPECT_FALSE(target.Exists("app\\uninstall.dat"));
  EXPECT_TRUE(shell.registered.empty());
  CloseArchive();

  Pack({{"a.txt", "A"}});
  state.registration = {false, "Demo", "Vendor", "1.0", "a.txt"};
  Install(target.Path() + "other");
  std::vector<std::string> files;
  ListFiles(target.Path() + "other", "*", files);
  EXPECT_EQ(files, std::vector<std::string>{target.Path() + "other\\a.txt"});
  EXPECT_TRUE(shell.registered.empty());
}

namespace {

// Small blocks, so that the large entries span several, and an entry of
// text next to one of noise, which is stored.
constexpr Compression kCompressed{true, 2, 128 << 10};

std::vector<MemoryEntry> CompressiblePayload() {
  std::vector<MemoryEntry> entries = {{"options.setup.txt", "name=Demo"}, {"empty.txt", ""}};
  for (int i = 0; i < 30; ++i) {
    entries.push_back({"docs\\" + std::to_string(i) + ".txt", CompressibleText(static_cast<size_t>(i) * 3001)});
  }
  std::string noise(kCopyChunkSize + 99, '\0');
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 2654435761u) >> 13);
  entries.push_back({"media\\noise.png", noise});
  entries.push_back({"bin\\big.dll", CompressibleText(3 * kCopyChunkSize + 17, "code"), true});
  entries.push_back({"bin\\small.dll", CompressibleText(5000, "small")});
  return entries;
}

}  // namespace

TEST_F(InstallRunTest, ACompressedDataFileInstallsTheTreeOfTheStoredOne) {
  const std::vector<MemoryEntry> entries = CompressiblePayload();
  state.archivePath = source.Write("demo.dat", BuildArchive(entries, Checksums::Yes, kCompressed));
  Install(Target());
  for (const MemoryEntry& entry : entries) EXPECT_EQ(target.Read("app\\" + entry.name), entry.content) << entry.name;
  std::vector<std::string> files;
  ListFiles(Target() + "\\docs", "*", files);
  EXPECT_EQ(files.size(), 30u);
  EXPECT_EQ(view.events.back(), "close");
  EXPECT_TRUE(dialogs.shown.empty());

  // Installed again over that tree, it writes nothing.
  std::vector<std::filesystem::file_time_type> before;
  for (const MemoryEntry& entry : entries) before.push_back(WriteOld(target, "app\\" + entry.name, entry.content));
  view.events.clear();
  Install(Target());
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(LastWritten(target, "app\\" + entries[i].name), before[i]) << entries[i].name;
  }
  EXPECT_EQ(view.events.back(), "close");
}

// A block that does not decode stops the run at the entry it holds: what
// came before stays, that entry's old file stays, nothing after it is
// written.
TEST_F(InstallRunTest, ADamagedBlockStopsTheRunAtItsEntry) {
  const std::vector<MemoryEntry> entries = CompressiblePayload();
  const std::string sound = BuildArchive(entries, Checksums::Yes, kCompressed);
  const std::vector<Block> blocks = BlocksOf(sound);
  // The last block that lies inside big.dll, whose earlier pieces are
  // written by then.
  MemoryStream stream(sound);
  const auto big = std::find_if(entries.begin(), entries.end(), [](const auto& e) { return e.name == "bin\\big.dll"; });
  ASSERT_TRUE(OpenArchiveFrom("demo.dat", std::make_unique<MemoryStream>(sound)));
  const TData bigEntry = EntryAt(static_cast<int>(big - entries.begin()));
  CloseArchive();
  size_t damaged = 0;
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (blocks[i].plainOffset >= bigEntry.offset && blocks[i].plainOffset + blocks[i].plainSize <= bigEntry.offset + bigEntry.size) damaged = i;
  }
  ASSERT_GT(blocks[damaged].plainOffset, bigEntry.offset + static_cast<int64_t>(kCopyChunkSize));
  state.archivePath = source.Write("demo.dat", DamagedBlock(entries, kCompressed, damaged));
  target.Write("app\\bin\\big.dll", "old big");
  target.Write("app\\bin\\small.dll", "old small");
  try {
    Install(Target());
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.what(), DamagedText("bin\\big.dll"));
  }
  EXPECT_EQ(target.Read("app\\media\\noise.png"), entries[big - entries.begin() - 1].content);
  EXPECT_EQ(target.Read("app\\bin\\big.dll"), "old big");
  EXPECT_EQ(target.Read("app\\bin\\small.dll"), "old small");
  std::vector<std::string> left;
  ListFiles(Target() + "\\bin", "*", left);
  EXPECT_EQ(left.size(), 2u);  // no temporary file
}
