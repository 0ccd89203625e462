// The installer on any system and in any folder: names in Cyrillic under a
// Western code page, folders outside the system's code page, and paths
// past MAX_PATH. Runs under both the Russian and the English locale.
#include <windows.h>

#include "installation.h"
#include "platform/cp1251.h"
#include "platform/text.h"

namespace {

// Setup.exe, its data file and the target all lie in folders whose names
// no single ANSI code page can hold.
class AnyScript : public Installation {
 protected:
  AnyScript() : Installation("Zoë 日本") {}
};

std::string Cp1251(std::string_view text) { return cp1251::FromUtf8(text).value(); }

}  // namespace

TEST_F(AnyScript, ShowsAndInstallsCyrillicNames) {
  ASSERT_NE(Start({{"options.setup.txt", Cp1251("name=Демо\r\nrun=marker.exe")},
                   {"Документ.txt", "doc"},
                   {"данные\\база.dat", "base"},
                   {"marker.exe", TempFolder::ReadFile(g_markerExe)}},
                  Target(), false, true),
            nullptr);
  EXPECT_EQ(WindowText(GetParent(controls[kInstall])), L"Демо");
  Click(controls[kInstall]);
  EXPECT_EQ(setup->WaitForExit(), 0u);
  EXPECT_EQ(target.Read("app\\Документ.txt"), "doc");
  EXPECT_EQ(target.Read("app\\данные\\база.dat"), "base");
  // The installed program started in the target folder, which the
  // installer made.
  const std::vector<std::string> marker = WaitForMarker(Target());
  ASSERT_EQ(marker.size(), 6u);
  EXPECT_EQ(marker[0], Target());
  EXPECT_EQ(marker[1], Target() + "\\marker.exe");
}

TEST_F(AnyScript, InstallsPathsLongerThanMaxPath) {
  // Typed into the folder box: more than MAX_PATH characters already.
  const std::string longTarget = Target() + "\\" + std::string(150, 'l') + "\\" + std::string(120, 'm');
  ASSERT_GT(longTarget.size(), 300u);
  const std::string deepName =
      std::string(80, 'a') + "\\" + std::string(80, 'b') + "\\Длинное имя " + std::string(60, 'c') + ".txt";
  ASSERT_NE(Start({{deepName, "deep"}, {"short.txt", "short"}}, longTarget), nullptr);
  Click(controls[kInstall]);
  EXPECT_EQ(setup->WaitForExit(), 0u);
  const std::string below = longTarget.substr(target.Path().size()) + "\\";
  EXPECT_EQ(target.Read(below + deepName), "deep");
  EXPECT_EQ(target.Read(below + "short.txt"), "short");
}
