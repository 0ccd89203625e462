// The end-to-end tests' common ground: a fresh folder with a copy of
// Setup.exe, and the main window's controls by position.
#pragma once

#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "platform/text.h"
#include "support/temp_folder.h"
#include "window_driver.h"

// Given on the command line (Linux paths are turned into Windows ones).
extern std::string g_setupExe;
// The same program, its system calls answered as Windows answers them
// where Wine is lenient (support/windows_rules_win.h).
extern std::string g_setupWindowsRulesExe;
extern std::string g_markerExe;   // see marker_win.cpp
extern std::string g_plantedDll;  // see planted_dll_win.cpp
// A folder on a disk of 512 KiB, from SETUP_SMALL_DISK; empty when unset.
extern std::string g_smallDisk;

// The main window's children in z-order.
enum MainControl {
  kBevel1,
  kBevel2,
  kProcessLabel,
  kFolderLabel,
  kProgress,
  kClose,
  kInstall,
  kPanel,
  kFolder,
  kGoDir,
  kChoose,
  kRun
};

class SetupFolder : public testing::Test {
 protected:
  // `tag` ends the name of the folder that Setup.exe lies in.
  explicit SetupFolder(std::string_view tag = "", const std::string& setupExe = g_setupExe)
      : folder(tag), setupExe_(setupExe) {}
  void SetUp() override {
    if (!RunsElevated()) GTEST_SKIP() << "Setup.exe asks for administrator rights: run the tests elevated";
    ASSERT_TRUE(CopyFileW(Utf8ToWide(setupExe_).c_str(), Utf8ToWide(Program()).c_str(), FALSE));
  }
  std::string Program() const { return folder.Path() + "Setup.exe"; }
  // Starts the copy of Setup.exe; a process still running is ended with the
  // test.
  SetupProcess& Launch() {
    setup = std::make_unique<SetupProcess>(Program(), "", currentFolder);
    return *setup;
  }

  TempFolder folder;
  // Setup.exe's current directory when it starts; its own folder if empty.
  std::string currentFolder;
  std::unique_ptr<SetupProcess> setup;

 private:
  std::string setupExe_;
};

// Answers the dialog the program shows now and returns what it said.
DialogInfo Answer(const SetupProcess& setup);
