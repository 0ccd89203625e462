// Data files with checksums through the real program: what was packed
// installs, anything else is refused before it is used or committed.
#include "installation.h"
#include "platform/files.h"
#include "support/damaged_archive.h"

namespace {

// The damaged entry stands between two others; the run command's program
// comes after it.
std::vector<MemoryEntry> Entries(const std::string& library) {
  return {{"options.setup.txt", "name=Demo\r\nrun=marker.exe"},
          {"a.txt", "A"},
          {"app\\lib.dll", library},
          {"c.txt", "C"},
          {"marker.exe", TempFolder::ReadFile(g_markerExe)}};
}

}  // namespace

TEST_F(Installation, WhatWasPackedInstalls) {
  const std::string library((1 << 20) + 7, 'L');
  folder.Write("setup.dat", BuildArchive(Entries(library), Checksums::Yes));
  ASSERT_NE(StartOnDataFile(Target()), nullptr);
  Click(controls[kInstall]);
  EXPECT_EQ(setup->WaitForExit(), 0u);
  EXPECT_EQ(target.Read("app\\app\\lib.dll"), library);
  EXPECT_EQ(target.Read("app\\c.txt"), "C");
}

// A small entry is checked by a worker, a large one beside its writing;
// this one is damaged in its last piece. The library installed before is
// another, or holds exactly the damaged bytes (a download resumed over the
// last version's file): neither passes for the entry.
TEST_F(Installation, DamagedContentIsNeverCommitted) {
  for (const std::string& library : {std::string("small library"), std::string((1 << 20) + 7, 'L')}) {
    std::string damagedBytes = library;
    damagedBytes.back() ^= 0x20;  // as DamagedArchive stores it
    for (const std::string& installed : {std::string("the library installed before"), damagedBytes}) {
      SCOPED_TRACE(library.size());
      SCOPED_TRACE(installed.size());
      target.Write("app\\app\\lib.dll", installed);
      folder.Write("setup.dat", DamagedArchive(Entries(library), "app\\lib.dll"));
      ASSERT_NE(StartOnDataFile(Target(), true, true), nullptr);
      Click(controls[kInstall]);
      const DialogInfo error = Answer(*setup);
      EXPECT_EQ(error.caption, L"Setup");
      EXPECT_EQ(error.text, Utf8ToWide(DamagedText("app\\lib.dll")));
      EXPECT_EQ(target.Read("app\\a.txt"), "A");
      EXPECT_EQ(target.Read("app\\app\\lib.dll"), installed);
      EXPECT_FALSE(target.Exists("app\\c.txt"));
      EXPECT_FALSE(target.Exists("app\\marker.exe"));
      std::vector<std::string> left;
      ListFiles(Target() + "\\app", "*", left);
      EXPECT_EQ(left.size(), 1u);  // no temporary file beside the library
      ExpectStoppedRun();
      EXPECT_TRUE(WaitForMarker(Target(), 0).empty());  // the run command did not start
    }
  }
}

// Damaged options, or a damaged checksum block, end the program before its
// window shows, with exit code 1 and nothing written.
TEST_F(SetupFolder, ADamagedDataFileEndsTheProgramWithCodeOne) {
  const std::vector<MemoryEntry> entries = {{"options.setup.txt", "name=Demo\r\ndir_install={cur}x"}, {"a.txt", "A"}};
  std::string unmarked = BuildArchive(entries, Checksums::Yes);
  unmarked[3] ^= 1;  // the header's mark of the checksums
  for (const auto& [bytes, what] : {std::pair{DamagedArchive(entries, "options.setup.txt"), "options.setup.txt"},
                                    std::pair{unmarked, "setup.dat"}}) {
    SCOPED_TRACE(what);
    folder.Write("setup.dat", bytes);
    Launch();
    const DialogInfo notice = Answer(*setup);
    EXPECT_EQ(notice.caption, L"Setup");
    EXPECT_EQ(notice.text, Utf8ToWide(DamagedText(what)));
    EXPECT_EQ(setup->WaitForExit(), 1u);
    std::vector<std::string> files;
    ListFiles(folder.Path(), "*", files);
    EXPECT_EQ(files.size(), 2u);  // Setup.exe and setup.dat
  }
}
