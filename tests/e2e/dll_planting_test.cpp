// No DLL is ever loaded from the installer's folder or from its current
// directory: copies of a marker DLL lie there under the names of system
// DLLs, Wine is told to prefer such files to its own (the names come with
// that instruction, in WINEDLLOVERRIDES: see tests/CMakeLists.txt), and a
// whole run must succeed without loading one of them.
#include <windows.h>

#include "installation.h"
#include "platform/files.h"
#include "platform/path_strings.h"
#include "platform/text.h"

namespace {

// The DLLs for which Wine prefers a file on the search path to its own:
// "a,b=n,b" in WINEDLLOVERRIDES. Wine reads that for each program as it
// starts, from the environment it was started with.
std::vector<std::string> PlantableDlls() {
  wchar_t buffer[8192] = {};
  GetEnvironmentVariableW(L"WINEDLLOVERRIDES", buffer, 8192);
  std::string overrides = WideToUtf8(buffer);
  std::vector<std::string> names;
  while (!overrides.empty()) {
    std::string rule = SplitAtFirst(overrides, ";");
    std::string dlls = SplitAtFirst(rule, "=");
    if (rule != "n,b") continue;
    while (!dlls.empty()) names.push_back(SplitAtFirst(dlls, ","));
  }
  return names;
}

class DllPlanting : public Installation {
 protected:
  void SetUp() override {
    Installation::SetUp();
    if (IsSkipped()) return;
    ASSERT_GE(plantable.size(), 19u) << "run with the DLL overrides of tests/CMakeLists.txt";
  }

  void Plant(const TempFolder& where) {
    for (const std::string& name : plantable) where.Write(name + ".dll", TempFolder::ReadFile(g_plantedDll));
  }

  static std::vector<std::string> Loaded(const TempFolder& where) {
    std::vector<std::string> loaded;
    ListFiles(where.Path(), "*.loaded", loaded);
    return loaded;
  }

  // Start; Choose, then cancel the picker; Install with both options
  // ticked: the folder opens in the shell and the installed program starts.
  void WholeRun() {
    ASSERT_NE(Start({{"options.setup.txt", "run=marker.exe"}, {"marker.exe", TempFolder::ReadFile(g_markerExe)}},
                    Target(), true, true),
              nullptr);
    Click(controls[kChoose]);
    HWND picker = setup->WaitForDialog();
    ASSERT_NE(picker, nullptr);
    PostMessageW(picker, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(picker); }));
    Click(controls[kInstall]);
    EXPECT_EQ(setup->WaitForExit(), 0u);
    EXPECT_EQ(WaitForMarker(Target()).size(), 6u);
    HWND explorer = nullptr;
    EXPECT_TRUE(WaitUntil([&] { return (explorer = FindWindowW(FolderWindowClass(), L"app")) != nullptr; }, 30000));
    if (explorer) PostMessageW(explorer, WM_CLOSE, 0, 0);
  }

  const std::vector<std::string> plantable = PlantableDlls();
};

}  // namespace

TEST_F(DllPlanting, NothingLoadsFromBesideTheInstaller) {
  Plant(folder);
  WholeRun();
  EXPECT_EQ(Loaded(folder), std::vector<std::string>{});
}

TEST_F(DllPlanting, NothingLoadsFromTheCurrentDirectory) {
  TempFolder current;
  Plant(current);
  currentFolder = current.Path();
  WholeRun();
  EXPECT_EQ(Loaded(current), std::vector<std::string>{});
}

// Registration loads advapi32, ole32 and shell32; the uninstaller, too,
// with its folder and its current one planted: nothing loads from either.
TEST_F(DllPlanting, NothingLoadsBesideTheUninstallerNorForTheRegistration) {
  Plant(folder);
  ASSERT_NE(Start({{"options.setup.txt", "name=Planted\r\nuninstall=yes\r\nshortcut=marker.exe"},
                   {"marker.exe", TempFolder::ReadFile(g_markerExe)}},
                  Target()),
            nullptr);
  Click(controls[kInstall]);
  ASSERT_EQ(setup->WaitForExit(), 0u);
  ASSERT_TRUE(target.Exists("app\\uninstall.exe"));
  for (const std::string& name : plantable) target.Write("app\\" + name + ".dll", TempFolder::ReadFile(g_plantedDll));
  TempFolder current;
  Plant(current);
  SetupProcess uninstaller(Target() + "\\uninstall.exe", "", current.Path());
  HWND question = uninstaller.WaitForDialog();
  ASSERT_NE(question, nullptr);
  Click(GetDlgItem(question, IDYES));
  EXPECT_EQ(uninstaller.WaitForExit(30000), 0u);
  EXPECT_TRUE(WaitUntil([&] { return !target.Exists("app\\uninstall.exe"); }, 30000));
  EXPECT_EQ(Loaded(folder), std::vector<std::string>{});
  std::vector<std::string> loaded;
  ListFiles(Target(), "*.loaded", loaded);
  EXPECT_EQ(loaded, std::vector<std::string>{});
  EXPECT_EQ(Loaded(current), std::vector<std::string>{});
}
