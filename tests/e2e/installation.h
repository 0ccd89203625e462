// The installation tests' common ground: Setup.exe started on a data file
// of given entries, its folder box and options set, and the marker
// program's record read back.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "pack/archive_writer.h"
#include "setup_folder.h"

bool WaitUntil(const std::function<bool()>& done, DWORD milliseconds = 10000);

// The lines the marker program wrote into marker.txt in `folder` (its
// current folder, its own path, its command line); empty when it did not
// run within the wait.
std::vector<std::string> WaitForMarker(const std::string& folder, DWORD milliseconds = 10000);

class Installation : public SetupFolder {
 protected:
  explicit Installation(std::string_view tag = "", const std::string& setupExe = g_setupExe)
      : SetupFolder(tag, setupExe), target(tag) {}

  // Options beside the data file serve the archives that hold none.
  void SetUp() override {
    SetupFolder::SetUp();
    if (IsSkipped()) return;
    folder.Write("options.setup.txt", "name=Test");
  }

  // Starts Setup.exe on a data file of these entries, compressed as
  // `compression` says, types the folder into the folder box and sets the
  // two options.
  HWND Start(const std::vector<MemoryEntry>& entries, const std::string& folderBox, bool goToFolder = false,
             bool run = false) {
    folder.Write("setup.dat",
                 BuildArchive(entries, compression.enabled ? Checksums::Yes : Checksums::No, compression));
    return StartOnDataFile(folderBox, goToFolder, run);
  }

  HWND StartOnDataFile(const std::string& folderBox, bool goToFolder = false, bool run = false) {
    HWND window = Launch().WaitForMainWindow();
    if (!window) return nullptr;
    controls = ChildWindows(window);
    SendMessageW(controls[kFolder], WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Utf8ToWide(folderBox).c_str()));
    for (const auto& [box, wanted] : {std::pair{kGoDir, goToFolder}, std::pair{kRun, run}}) {
      if (IsChecked(controls[box]) != wanted && IsWindowEnabled(controls[box])) Click(controls[box]);
      WaitUntil([&] { return IsChecked(controls[box]) == wanted || !IsWindowEnabled(controls[box]); });
    }
    return window;
  }

  std::string Target() const { return target.Path() + "app"; }

  // The window stays open after a failed run, the four controls disabled.
  void ExpectStoppedRun() {
    EXPECT_FALSE(IsWindowEnabled(controls[kInstall]));
    EXPECT_FALSE(IsWindowEnabled(controls[kClose]));
    EXPECT_FALSE(IsWindowEnabled(controls[kChoose]));
    EXPECT_FALSE(IsWindowEnabled(controls[kFolder]));
    EXPECT_TRUE(IsWindowEnabled(controls[kGoDir]));
    EXPECT_EQ(setup->WaitForExit(300), std::nullopt);
    PostMessageW(GetParent(controls[kClose]), WM_CLOSE, 0, 0);  // the title bar's close box
    EXPECT_EQ(setup->WaitForExit(), 0u);
  }

  TempFolder target;
  std::vector<HWND> controls;
  Compression compression;
};
