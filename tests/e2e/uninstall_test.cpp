// Registration and removal through the real programs: Setup.exe with the
// options uninstall=yes and its company, then the uninstaller it wrote,
// started as Apps & features starts it.
#include <windows.h>

#include <fstream>
#include <sstream>

#include "installation.h"
#include "pack/install_record.h"
#include "platform/files.h"
#include "platform/start_menu_win.h"
#include "platform/text.h"

namespace {

constexpr char kKey[] = "UninstallTest.Vendor";
constexpr char kName[] = "Uninstall Test";
const std::wstring kUninstallKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

std::vector<MemoryEntry> Payload(const std::string& version = "1.2.3") {
  return {{"options.setup.txt", "name=Uninstall Test\r\nuninstall=yes\r\npublisher=Vendor Ltd\r\nversion=" + version +
                                    "\r\nshortcut=bin\\app.exe\r\nid=UninstallTest.Vendor"},
          {"bin\\app.exe", "the program"},
          {"doc\\readme.txt", "read me"},
          {"doc\\deep\\notes.txt", "notes"}};
}

// A value of the product's entry, as text (a number in decimal); none when
// the entry or the value is not there.
std::optional<std::wstring> EntryValue(const wchar_t* name) {
  HKEY key = nullptr;
  const std::wstring path = kUninstallKey + Utf8ToWide(kKey);
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  DWORD type = 0;
  BYTE data[2048] = {};
  DWORD size = sizeof data;
  const LONG found = RegQueryValueExW(key, name, nullptr, &type, data, &size);
  RegCloseKey(key);
  if (found != ERROR_SUCCESS) return std::nullopt;
  if (type == REG_DWORD) return std::to_wstring(*reinterpret_cast<DWORD*>(data));
  return std::wstring(reinterpret_cast<wchar_t*>(data));
}

// What Wine's own list of installed programs prints.
std::string WinesUninstallerList(const TempFolder& scratch) {
  const std::string output = scratch.Path() + "list.txt";
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE file = CreateFileW(Utf8ToWide(output).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS, 0,
                            nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = startup.hStdError = file;
  PROCESS_INFORMATION started{};
  std::wstring commandLine = L"uninstaller.exe --list";
  if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &started)) {
    WaitForSingleObject(started.hProcess, 30000);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
  }
  CloseHandle(file);
  return TempFolder::ReadFile(output);
}

class Uninstall : public Installation {
 protected:
  void TearDown() override {
    // What a failed test left behind is no other test's business.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, (kUninstallKey + Utf8ToWide(kKey)).c_str());
    RemoveFile(StartMenuShortcutPath(kName));
  }

  void Install(const std::vector<MemoryEntry>& payload) {
    ASSERT_NE(Start(payload, Target()), nullptr);
    Click(controls[kInstall]);
    ASSERT_EQ(setup->WaitForExit(), 0u);
  }

  // Starts the uninstaller as Apps & features does, by its UninstallString.
  std::unique_ptr<SetupProcess> StartUninstaller() {
    const std::optional<std::wstring> command = EntryValue(L"UninstallString");
    EXPECT_TRUE(command);
    const std::string program = command ? WideToUtf8(command->substr(1, command->size() - 2)) : "";
    return std::make_unique<SetupProcess>(program, "", folder.Path());
  }

  // Answers the uninstaller's question with the button `answer`.
  static DWORD Answer(SetupProcess& uninstaller, int answer) {
    HWND question = uninstaller.WaitForDialog();
    EXPECT_NE(question, nullptr);
    if (!question) return ~0u;
    Click(GetDlgItem(question, answer));
    return uninstaller.WaitForExit(30000).value_or(~0u);
  }

  bool Installed(const std::string& name) const { return target.Exists("app\\" + name); }
};

}  // namespace

TEST_F(Uninstall, AnInstallationIsRegisteredAndItsUninstallerRemovesWhatItWrote) {
  Install(Payload());
  EXPECT_EQ(EntryValue(L"DisplayName"), L"Uninstall Test");
  EXPECT_EQ(EntryValue(L"DisplayVersion"), L"1.2.3");
  EXPECT_EQ(EntryValue(L"Publisher"), L"Vendor Ltd");
  EXPECT_EQ(EntryValue(L"InstallLocation"), Utf8ToWide(Target()));
  EXPECT_EQ(EntryValue(L"UninstallString"), Utf8ToWide("\"" + Target() + "\\uninstall.exe\""));
  EXPECT_EQ(EntryValue(L"DisplayIcon"), Utf8ToWide(Target() + "\\bin\\app.exe"));
  EXPECT_EQ(EntryValue(L"EstimatedSize"), L"1");  // KiB, rounded up
  EXPECT_EQ(EntryValue(L"InstallDate").value_or(L"").size(), 8u);
  EXPECT_EQ(EntryValue(L"NoModify"), L"1");
  EXPECT_EQ(EntryValue(L"NoRepair"), L"1");
  EXPECT_NE(WinesUninstallerList(folder).find(std::string(kKey) + "|||" + kName), std::string::npos);
  EXPECT_EQ(ShortcutTarget(StartMenuShortcutPath(kName)), Target() + "\\bin\\app.exe");

  target.Write("app\\doc\\mine.txt", "the user's own");
  const auto uninstaller = StartUninstaller();
  EXPECT_EQ(Answer(*uninstaller, IDYES), 0u);
  // The uninstaller's own file goes once it has ended.
  EXPECT_TRUE(WaitUntil([&] { return !Installed("uninstall.exe"); }, 30000));
  for (const char* name : {"bin\\app.exe", "doc\\readme.txt", "doc\\deep\\notes.txt", "options.setup.txt",
                           "uninstall.dat"}) {
    EXPECT_FALSE(Installed(name)) << name;
  }
  EXPECT_FALSE(FolderExists(Target() + "\\bin"));
  EXPECT_FALSE(FolderExists(Target() + "\\doc\\deep"));
  EXPECT_EQ(target.Read("app\\doc\\mine.txt"), "the user's own");
  EXPECT_EQ(EntryValue(L"DisplayName"), std::nullopt);
  EXPECT_FALSE(FileExistsAt(StartMenuShortcutPath(kName)));
  EXPECT_EQ(WinesUninstallerList(folder).find(kKey), std::string::npos);
}

TEST_F(Uninstall, AFolderLeftEmptyGoesWithTheUninstaller) {
  Install(Payload());
  const auto uninstaller = StartUninstaller();
  EXPECT_EQ(Answer(*uninstaller, IDYES), 0u);
  EXPECT_TRUE(WaitUntil([&] { return !FolderExists(Target()); }, 30000));
}

TEST_F(Uninstall, NoLeavesEverythingAsItWas) {
  Install(Payload());
  const auto uninstaller = StartUninstaller();
  EXPECT_EQ(Answer(*uninstaller, IDNO), 1u);
  for (const char* name : {"bin\\app.exe", "doc\\readme.txt", "uninstall.exe", "uninstall.dat"}) {
    EXPECT_TRUE(Installed(name)) << name;
  }
  EXPECT_EQ(EntryValue(L"DisplayName"), L"Uninstall Test");
  EXPECT_TRUE(FileExistsAt(StartMenuShortcutPath(kName)));
}

// A repair or an update rewrites the one entry; the record keeps what the
// first run wrote, so that its files go too.
TEST_F(Uninstall, ASecondInstallKeepsOneEntryWithTheNewVersion) {
  Install(Payload());
  std::vector<MemoryEntry> next = Payload("2.0");
  next.push_back({"bin\\plugin.dll", "new in 2.0"});
  Install(next);
  EXPECT_EQ(EntryValue(L"DisplayVersion"), L"2.0");
  const std::string list = WinesUninstallerList(folder);
  EXPECT_EQ(list.find(kKey), list.rfind(kKey));
  const auto uninstaller = StartUninstaller();
  EXPECT_EQ(Answer(*uninstaller, IDYES), 0u);
  EXPECT_TRUE(WaitUntil([&] { return !FolderExists(Target()); }, 30000));
}

// Hostile and unlucky: a record that was edited removes nothing; a file a
// program holds stays, is named, and everything else goes.
TEST_F(Uninstall, AnEditedRecordRemovesNothing) {
  Install(Payload());
  std::string record = target.Read("app\\uninstall.dat");
  record.replace(record.find("file\tbin\\app.exe"), 16, "file\tbin\\app.exf");
  target.Write("app\\uninstall.dat", record);
  const auto uninstaller = StartUninstaller();
  const DialogInfo notice = ::Answer(*uninstaller);
  EXPECT_NE(notice.text.find(Utf8ToWide(Target())), std::wstring::npos) << WideToUtf8(notice.text);
  EXPECT_EQ(uninstaller->WaitForExit(), 2u);
  EXPECT_TRUE(Installed("bin\\app.exe"));
  EXPECT_TRUE(Installed("doc\\readme.txt"));
}

TEST_F(Uninstall, AHeldFileIsNamedAndTheRestGoes) {
  Install(Payload());
  HANDLE held = CreateFileW(Utf8ToWide(Target() + "\\doc\\readme.txt").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const auto uninstaller = StartUninstaller();
  HWND question = uninstaller->WaitForDialog();
  ASSERT_NE(question, nullptr);
  Click(GetDlgItem(question, IDYES));
  HWND shown = uninstaller->WaitForDialog(15000, question);
  ASSERT_NE(shown, nullptr);
  const DialogInfo notice = ReadDialog(shown);
  PressFirstButton(shown);
  EXPECT_NE(notice.text.find(L"doc\\readme.txt"), std::wstring::npos) << WideToUtf8(notice.text);
  EXPECT_EQ(uninstaller->WaitForExit(), 3u);
  CloseHandle(held);
  EXPECT_TRUE(Installed("doc\\readme.txt"));
  EXPECT_FALSE(Installed("bin\\app.exe"));
  EXPECT_FALSE(Installed("doc\\deep\\notes.txt"));
  // Still registered, with its uninstaller, which now lists what stayed.
  EXPECT_EQ(EntryValue(L"DisplayName"), L"Uninstall Test");
  const auto again = StartUninstaller();
  EXPECT_EQ(Answer(*again, IDYES), 0u);
  EXPECT_TRUE(WaitUntil([&] { return !FolderExists(Target()); }, 30000));
}

// Without the keys nothing but the payload is written, and nothing is
// registered.
TEST_F(Uninstall, WithoutTheKeysNothingIsRegistered) {
  std::vector<MemoryEntry> payload = Payload();
  payload[0].content = "name=Uninstall Test\r\nshortcut=bin\\app.exe\r\nid=UninstallTest.Vendor";
  Install(payload);
  std::vector<std::string> files;
  ListFiles(Target(), "*", files);
  EXPECT_EQ(files.size(), 1u);  // options.setup.txt
  EXPECT_FALSE(Installed("uninstall.exe"));
  EXPECT_EQ(EntryValue(L"DisplayName"), std::nullopt);
  EXPECT_FALSE(FileExistsAt(StartMenuShortcutPath(kName)));
}
