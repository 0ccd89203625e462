// Setup.exe under Wine, driven from outside as a user would.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include "pack/archive_writer.h"
#include "setup_folder.h"
#include "window_driver.h"

namespace {

const std::string kDemoOptions = "name=Demo\r\ndir_install={pfile}{name}\r\nrun=demo.exe\r\n";

struct Expected {
  const wchar_t* windowClass;
  const wchar_t* text;
  RECT bounds;  // left, top, right, bottom at 96 DPI
};

// Every control in tab (z) order: the main window's, then the header's.
const Expected kMainControls[] = {
    {L"Static", L"", {0, 57, 460, 73}},
    {L"Static", L"", {0, 249, 460, 299}},
    {L"Static", L"Процесс установки:", {24, 195, 126, 208}},
    {L"Static", L"Каталог программы:", {24, 72, 130, 85}},
    {L"msctls_progress32", L"", {16, 219, 439, 236}},
    {L"Button", L"Выход", {368, 264, 443, 289}},
    {L"Button", L"Установить", {288, 264, 363, 289}},
    {L"TPanel", L"", {0, 0, 460, 57}},
    {L"Edit", L"C:\\Program Files\\Demo", {16, 96, 369, 117}},
    {L"Button", L"Перейти в каталог с программой после установки", {32, 136, 337, 153}},
    {L"Button", L"Выбрать", {376, 94, 451, 119}},
    {L"Button", L"Запустить приложение", {32, 160, 337, 177}},
};
const Expected kHeaderControls[] = {
    {L"Static", L"", {402, 0, 460, 57}},
    {L"Static", L"Установка  программы", {16, 8, 157, 21}},
    {L"Static", L"Укажите каталог и нажмите кнопку \"Установить\"", {32, 32, 288, 45}},
};

void ExpectControls(HWND window, HWND parent, const Expected* expected, size_t count) {
  const std::vector<HWND> children = ChildWindows(parent);
  ASSERT_EQ(children.size(), count);
  for (size_t i = 0; i < count; ++i) {
    const ControlInfo control = ReadControl(window, children[i]);
    SCOPED_TRACE(testing::Message() << "control " << i);
    EXPECT_EQ(control.windowClass, expected[i].windowClass);
    EXPECT_EQ(control.text, expected[i].text);
    EXPECT_EQ(control.bounds.left, expected[i].bounds.left);
    EXPECT_EQ(control.bounds.top, expected[i].bounds.top);
    EXPECT_EQ(control.bounds.right, expected[i].bounds.right);
    EXPECT_EQ(control.bounds.bottom, expected[i].bounds.bottom);
    EXPECT_TRUE(control.enabled);
    EXPECT_TRUE(control.visible);
  }
}

// Setup.exe beside a data file of the demo options, up to its window.
class DemoWindow : public SetupFolder {
 protected:
  HWND Start() {
    folder.Write("Demo.dat", BuildArchive({{"options.setup.txt", kDemoOptions}, {"demo.exe", "MZ"}}));
    return Launch().WaitForMainWindow();
  }
};

}  // namespace

TEST_F(DemoWindow, ShowsTheWindowAsDesigned) {
  HWND window = Start();
  ASSERT_NE(window, nullptr);

  EXPECT_EQ(WindowText(window), L"Demo");
  // The taskbar entry belongs to an owner window that carries the
  // application title, not the display name.
  HWND owner = GetWindow(window, GW_OWNER);
  ASSERT_NE(owner, nullptr);
  EXPECT_EQ(ClassOf(owner), L"TApplication");
  EXPECT_EQ(WindowText(owner), L"Setup");
  EXPECT_TRUE(IsWindowVisible(owner));
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 460);
  EXPECT_EQ(client.bottom, 299);
  const LONG style = GetWindowLongW(window, GWL_STYLE);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME);
  RECT frame, desktop;
  GetWindowRect(window, &frame);
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &desktop, 0);
  EXPECT_NEAR(frame.left + frame.right, desktop.left + desktop.right, 2);
  EXPECT_NEAR(frame.top + frame.bottom, desktop.top + desktop.bottom, 2);

  ExpectControls(window, window, kMainControls, std::size(kMainControls));
  const std::vector<HWND> controls = ChildWindows(window);
  ExpectControls(window, controls[kPanel], kHeaderControls, std::size(kHeaderControls));

  HWND progress = controls[kProgress], butClose = controls[kClose], chGoDir = controls[kGoDir], chRun = controls[kRun];
  EXPECT_TRUE(GetWindowLongW(progress, GWL_STYLE) & PBS_SMOOTH);
  EXPECT_EQ(SendMessageW(progress, PBM_GETRANGE, FALSE, 0), 100);
  EXPECT_EQ(SendMessageW(progress, PBM_GETPOS, 0, 0), 0);
  EXPECT_TRUE(IsChecked(chGoDir));
  EXPECT_TRUE(IsChecked(chRun));
  EXPECT_EQ(setup->FocusedControl(), butClose);
  for (HWND button : {controls[kClose], controls[kInstall], controls[kChoose]}) {  // no default button
    EXPECT_EQ(GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
  }

  // Escape does nothing; Enter acts on the focused Exit button.
  PostMessageW(butClose, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(setup->WaitForExit(500), std::nullopt);
  PostMessageW(butClose, WM_KEYDOWN, VK_RETURN, 0);
  PostMessageW(butClose, WM_KEYUP, VK_RETURN, 0);
  EXPECT_EQ(setup->WaitForExit(), 0u);
}

TEST_F(DemoWindow, ExitEndsTheProgram) {
  HWND window = Start();
  ASSERT_NE(window, nullptr);
  Click(ChildWindows(window)[kClose]);
  EXPECT_EQ(setup->WaitForExit(), 0u);
}

TEST_F(DemoWindow, MinimisingGoesThroughTheTaskbarEntry) {
  HWND window = Start();
  ASSERT_NE(window, nullptr);
  HWND owner = GetWindow(window, GW_OWNER);
  const auto waitFor = [](auto done) {
    for (int i = 0; i < 250 && !done(); ++i) Sleep(20);
    return done();
  };
  PostMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(waitFor([&] { return !IsWindowVisible(window) && IsIconic(owner); }));
  PostMessageW(owner, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_TRUE(waitFor([&] { return IsWindowVisible(window) && !IsIconic(owner); }));
  PostMessageW(owner, WM_CLOSE, 0, 0);  // the taskbar entry's Close
  EXPECT_EQ(setup->WaitForExit(), 0u);
}

TEST_F(SetupFolder, WithoutDataFileTheProgramEndsWithCodeOne) {
  for (const bool folderNamedLikeData : {false, true}) {
    SCOPED_TRACE(folderNamedLikeData);
    if (folderNamedLikeData) folder.Write("x.dat\\inside.txt", "");
    Launch();
    const DialogInfo notice = Answer(*setup);
    EXPECT_EQ(notice.caption, L"Setup");
    EXPECT_EQ(notice.text, L"Не обнаружен файл с данными.");
    EXPECT_EQ(notice.button, L"OK");
    EXPECT_EQ(setup->WaitForExit(), 1u);
  }
}

TEST_F(SetupFolder, WrongSignatureFallsBackToOptionsOnDisk) {
  folder.Write("Demo.dat", "XYZ, not an archive");
  folder.Write("options.setup.txt", "name=On disk\r\nrun=x.exe");
  Launch();
  EXPECT_EQ(Answer(*setup).text, L"Неверная сигнатура архива");
  HWND window = setup->WaitForMainWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(WindowText(window), L"On disk");
  EXPECT_TRUE(IsWindowEnabled(ChildWindows(window)[kRun]));
}

TEST_F(SetupFolder, MissingOptionsGiveTheDefaults) {
  folder.Write("a.b.dat", BuildArchive({{"file.txt", "x"}}));
  Launch();
  EXPECT_EQ(Answer(*setup).text, L"Не найден файл \r\noptions.setup.txt");
  HWND window = setup->WaitForMainWindow();
  ASSERT_NE(window, nullptr);
  const std::vector<HWND> controls = ChildWindows(window);
  EXPECT_EQ(WindowText(window), L"a.b");
  EXPECT_EQ(WindowText(controls[kFolder]), std::wstring(folder.Path().begin(), folder.Path().end()));
  EXPECT_FALSE(IsWindowEnabled(controls[kRun]));
  EXPECT_TRUE(IsChecked(controls[kRun]));  // disabled, but still ticked
}

TEST_F(SetupFolder, CaptionFallsBackToTheDataFileName) {
  folder.Write("Demo.dat", BuildArchive({{"options.setup.txt", "dir_install=D:\\Apps\\{name}"}}));
  Launch();
  HWND window = setup->WaitForMainWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(WindowText(window), L"Demo");
  EXPECT_EQ(WindowText(ChildWindows(window)[kFolder]), L"D:\\Apps\\Demo");
}

TEST_F(SetupFolder, OptionsThatCannotBeOpenedAreReportedAndTheWindowStillOpens) {
  folder.Write("Demo.dat", BuildArchive({{"file.txt", "x"}}));
  const std::string options = folder.Write("options.setup.txt", "name=Locked");
  HANDLE held = CreateFileW(Utf8ToWide(options).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  Launch();
  const DialogInfo error = Answer(*setup);
  CloseHandle(held);
  EXPECT_EQ(error.caption, L"Setup");
  EXPECT_EQ(error.text, Utf8ToWide("Cannot open file " + options + "."));
  HWND window = setup->WaitForMainWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(WindowText(window), L"Setup");
  EXPECT_EQ(WindowText(ChildWindows(window)[kFolder]), L"");
  EXPECT_TRUE(IsWindowEnabled(ChildWindows(window)[kRun]));
}

TEST_F(DemoWindow, ChooseThenCancelKeepsTheFolder) {
  HWND window = Start();
  ASSERT_NE(window, nullptr);
  const std::vector<HWND> controls = ChildWindows(window);
  Click(controls[kChoose]);
  HWND picker = setup->WaitForDialog();
  ASSERT_NE(picker, nullptr);
  PostMessageW(picker, WM_COMMAND, IDCANCEL, 0);
  ASSERT_TRUE([&] {
    for (int i = 0; i < 250 && IsWindow(picker); ++i) Sleep(20);
    return !IsWindow(picker);
  }());
  EXPECT_EQ(WindowText(controls[kFolder]), L"C:\\Program Files\\Demo");
  Click(controls[kClose]);
  EXPECT_EQ(setup->WaitForExit(), 0u);
}
