// The Win32 services, run under Wine with the Russian locale.
#include <windows.h>

#include <algorithm>
#include <gtest/gtest.h>
#include <thread>

#include "platform/dialogs.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "support/temp_folder.h"

// Names in any script, whatever the system's code page.
TEST(Platform, ListsAndMakesFoldersOfAnyScript) {
  TempFolder folder;
  for (const std::string name : {"Данные.dat", "Zoë 日本.dat"}) {
    SCOPED_TRACE(name);
    folder.Write(name, "x");
    std::vector<std::string> found;
    ASSERT_TRUE(ListFiles(folder.Path(), name, found));
    EXPECT_EQ(found, std::vector<std::string>{folder.Path() + name});
    EXPECT_TRUE(FileExistsAt(folder.Path() + name));
  }
  const std::string made = folder.Path() + "Zoë 日本\\Каталог";
  EXPECT_TRUE(CreateFolderPath(made));
  EXPECT_TRUE(FolderExists(made));
}

// Past MAX_PATH, up to the system's limit.
TEST(Platform, WorksOnPathsLongerThanMaxPath) {
  TempFolder folder;
  const std::string deep =
      folder.Path() + std::string(120, 'd') + "\\" + std::string(120, 'e') + "\\" + std::string(120, 'f');
  ASSERT_GT(deep.size(), 400u);
  EXPECT_TRUE(CreateFolderPath(deep));
  EXPECT_TRUE(FolderExists(deep));
  const std::string file = folder.Write(deep.substr(folder.Path().size()) + "\\x.dat", "x");
  EXPECT_TRUE(FileExistsAt(file));
  std::vector<std::string> found;
  EXPECT_TRUE(ListFiles(deep, "*.dat", found));
  EXPECT_EQ(found, std::vector<std::string>{file});
}

TEST(Platform, Folders) {
  for (const std::string& folder : {ProgramDir(), WindowsDir(), SystemDir(), TempDir()}) {
    SCOPED_TRACE(folder);
    ASSERT_GE(folder.size(), 3u);
    EXPECT_EQ(folder[1], ':');
    EXPECT_EQ(folder.back(), '\\');
    EXPECT_TRUE(FolderExists(folder));
  }
}

TEST(Platform, ListFilesSkipsFolders) {
  TempFolder folder;
  folder.Write("a.dat", "");
  folder.Write("b.dat\\inner.txt", "");
  std::vector<std::string> found{"kept"};
  ASSERT_TRUE(ListFiles(folder.Path(), "*.dat", found));
  EXPECT_EQ(found, (std::vector<std::string>{"kept", folder.Path() + "a.dat"}));

  std::vector<std::string> none{"kept"};
  EXPECT_FALSE(ListFiles(folder.Path(), "*.zip", none));
  EXPECT_EQ(none, std::vector<std::string>{"kept"});
  // Only a folder matches: the search found something, the list stays.
  EXPECT_TRUE(ListFiles(folder.Path(), "b.*", none));
  EXPECT_EQ(none, std::vector<std::string>{"kept"});

  std::vector<std::string> all;
  EXPECT_TRUE(ListFiles(folder.Path(), "", all));
  EXPECT_EQ(all, std::vector<std::string>{folder.Path() + "a.dat"});
}

TEST(Platform, ExistenceTests) {
  TempFolder folder;
  folder.Write("file.txt", "");
  EXPECT_TRUE(FileExistsAt(folder.Path() + "file.txt"));
  EXPECT_FALSE(FileExistsAt(folder.Path() + "missing.txt"));
  EXPECT_FALSE(FileExistsAt(folder.Path().substr(0, folder.Path().size() - 1)));  // a folder
  EXPECT_TRUE(FolderExists(folder.Path()));
  EXPECT_FALSE(FolderExists(folder.Path() + "file.txt"));
  EXPECT_FALSE(FolderExists(""));
}

TEST(Platform, CreateFolderPath) {
  TempFolder folder;
  folder.Write("file.txt", "");
  EXPECT_TRUE(CreateFolderPath(folder.Path()));  // exists: nothing to do
  EXPECT_TRUE(CreateFolderPath(folder.Path() + "x\\y\\z"));
  EXPECT_TRUE(FolderExists(folder.Path() + "x\\y\\z"));
  EXPECT_TRUE(CreateFolderPath(folder.Path() + "p\\q\\"));
  EXPECT_TRUE(FolderExists(folder.Path() + "p\\q"));
  EXPECT_FALSE(CreateFolderPath(folder.Path() + "file.txt\\sub"));
  EXPECT_TRUE(CreateFolderPath("C:\\"));  // a drive root counts as present
  EXPECT_TRUE(CreateFolderPath("C:"));
  EXPECT_THROW(CreateFolderPath(""), Failure);
  EXPECT_THROW(CreateFolderPath("no-such-folder-here\\sub"), Failure);
}

namespace {

struct SeenDialog {
  std::wstring className, caption, text, button;
  LONG buttonStyle = 0;
  bool centred = false;
  bool hasIcon = false;
};

// Waits for a dialog of this thread's process, reads it as a screen reader
// would, and presses its button.
SeenDialog AnswerDialog() {
  SeenDialog seen;
  for (int i = 0; i < 500; ++i) {
    HWND dialog = FindWindowW(L"#32770", nullptr);
    if (dialog && IsWindowVisible(dialog)) {
      wchar_t buffer[512];
      GetClassNameW(dialog, buffer, 512), seen.className = buffer;
      GetWindowTextW(dialog, buffer, 512), seen.caption = buffer;
      for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        GetClassNameW(child, buffer, 512);
        const std::wstring kind = buffer;
        GetWindowTextW(child, buffer, 512);
        const LONG style = GetWindowLongW(child, GWL_STYLE);
        if (kind == L"Button") {
          seen.button = buffer, seen.buttonStyle = style;
        } else if (kind == L"Static" && (style & SS_TYPEMASK) == SS_ICON) {
          seen.hasIcon = true;
        } else if (kind == L"Static") {
          seen.text = buffer;
        }
      }
      RECT box;
      GetWindowRect(dialog, &box);
      const int dx = (box.left + box.right) / 2 - GetSystemMetrics(SM_CXSCREEN) / 2;
      const int dy = (box.top + box.bottom) / 2 - GetSystemMetrics(SM_CYSCREEN) / 2;
      seen.centred = std::abs(dx) <= 1 && std::abs(dy) <= 1;
      PostMessageW(dialog, WM_KEYDOWN, VK_ESCAPE, 0);  // the OK button is also the cancel button
      PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
      return seen;
    }
    Sleep(10);
  }
  return seen;
}

}  // namespace

TEST(Platform, NoticeAndWarningAreStandardDialogs) {
  const std::wstring text = L"Не найден файл \r\noptions.setup.txt";
  for (const bool warning : {false, true}) {
    SCOPED_TRACE(warning);
    SeenDialog seen;
    std::thread answer([&] { seen = AnswerDialog(); });
    warning ? ShowWarning(text) : ShowNotice(text);
    answer.join();
    EXPECT_EQ(seen.className, L"#32770");
    EXPECT_EQ(seen.caption, warning ? L"Warning" : Utf8ToWide(ApplicationTitle()));
    EXPECT_EQ(seen.text, text);
    EXPECT_EQ(seen.button, L"OK");
    EXPECT_EQ(seen.buttonStyle & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_TRUE(seen.centred);
    EXPECT_EQ(seen.hasIcon, warning);
  }
}
