// Setup.exe in the language its options or its branding choose: the
// window, mirrored for a right-to-left language, and every dialog a run
// can show, with not one word left in another language.
#include <algorithm>

#include "installation.h"
#include "installer/main_window_design.h"
#include "platform/dialogs.h"
#include "platform/failure.h"
#include "platform/text.h"
#include "support/damaged_archive.h"
#include "support/language_scope.h"

namespace {

bool HasCyrillic(const std::wstring& text) {
  return std::any_of(text.begin(), text.end(), [](wchar_t c) { return c >= 0x0400 && c <= 0x04FF; });
}

std::string Options(std::string_view language) { return "name=Demo\r\nlanguage=" + std::string(language) + "\r\n"; }

class Languages : public Installation {
 protected:
  // The window's texts are the language's, control by control, and none
  // of them Cyrillic unless the language is.
  void ExpectWindowIn(HWND window, const Language& language) {
    SCOPED_TRACE(language.tag);
    std::vector<HWND> main = ChildWindows(window);
    ASSERT_EQ(main.size(), 12u);
    const std::vector<HWND> header = ChildWindows(main[kPanel]);
    size_t inWindow = 0, inPanel = 0;
    for (const main_window::Control& control : main_window::kControls) {
      HWND shown = control.inPanel ? header.at(inPanel++) : main.at(inWindow++);
      if (!control.text) continue;
      const std::wstring text = WindowText(shown);
      EXPECT_EQ(text, Utf8ToWide(TextOf(language, *control.text)));
      if (std::string_view(language.tag) != "ru" && std::string_view(language.tag) != "uk") {
        EXPECT_FALSE(HasCyrillic(text)) << WideToUtf8(text);
      }
    }
    const bool mirrored = GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYOUTRTL;
    EXPECT_EQ(mirrored, language.rightToLeft);
    EXPECT_FALSE(GetWindowLongW(main[kFolder], GWL_EXSTYLE) & WS_EX_LAYOUTRTL);  // a path reads left to right
  }

  // The dialog says what the program says in `language`, in its words and
  // with its button.
  void ExpectDialog(const DialogInfo& dialog, const Language& language, const std::string& text) {
    const LanguageScope scope(&language);
    EXPECT_EQ(dialog.text, Utf8ToWide(text));
    EXPECT_EQ(dialog.button, WideText(TextId::OkButton));
    EXPECT_FALSE(HasCyrillic(dialog.caption + dialog.text + dialog.button));
  }
  // A failure's first line, the system's reason on the next.
  void ExpectFailureDialog(const DialogInfo& dialog, const Language& language, const std::string& firstLine) {
    const LanguageScope scope(&language);
    EXPECT_TRUE(dialog.text.starts_with(Utf8ToWide(firstLine + "\r\n"))) << WideToUtf8(dialog.text);
    EXPECT_EQ(dialog.button, WideText(TextId::OkButton));
    EXPECT_FALSE(HasCyrillic(dialog.caption + dialog.text + dialog.button));
  }
};

}  // namespace

TEST_F(Languages, TheWindowSpeaksTheChosenLanguage) {
  for (const char* tag : {"en", "de", "ja", "ar", "zh-TW"}) {
    HWND window = Start({{"options.setup.txt", Options(tag)}, {"a.txt", "A"}}, Target());
    ASSERT_NE(window, nullptr);
    ExpectWindowIn(window, *FindLanguage(tag));
    Click(controls[kClose]);
    EXPECT_EQ(setup->WaitForExit(), 0u);
  }
}

TEST_F(Languages, EveryDialogOfTheRunSpeaksIt) {
  for (const char* tag : {"en", "ar"}) {
    const Language& language = *FindLanguage(tag);
    SCOPED_TRACE(tag);

    ASSERT_NE(Start({{"options.setup.txt", Options(tag)}, {"..\\evil.txt", "evil"}}, Target()), nullptr);
    Click(controls[kInstall]);
    {
      const LanguageScope scope(&language);
      ExpectDialog(Answer(*setup), language, FormatText(TextId::RefusedName, {"..\\evil.txt"}));
    }
    ExpectStoppedRun();

    target.Write("app\\blocked\\inside.txt", "kept");  // a folder where a file should go
    ASSERT_NE(Start({{"options.setup.txt", Options(tag)}, {"blocked", "B"}}, Target()), nullptr);
    Click(controls[kInstall]);
    {
      const LanguageScope scope(&language);
      ExpectFailureDialog(Answer(*setup), language, CannotCreateFile(Target() + "\\blocked").what());
    }
    ExpectStoppedRun();

    folder.Write("setup.dat", DamagedArchive({{"options.setup.txt", Options(tag)}, {"a.txt", "A"}}, "a.txt"));
    ASSERT_NE(StartOnDataFile(Target() + "2"), nullptr);
    Click(controls[kInstall]);
    {
      const LanguageScope scope(&language);
      ExpectDialog(Answer(*setup), language, ErrorBoxText(FormatText(TextId::DamagedData, {"a.txt"})));
    }
    ExpectStoppedRun();
  }
}

// packer dist --language writes the choice into the program: what it says
// before any options are read speaks it.
TEST_F(Languages, ABrandedProgramSpeaksBeforeItsOptions) {
  HANDLE update = BeginUpdateResourceW(Utf8ToWide(Program()).c_str(), FALSE);
  ASSERT_NE(update, nullptr);
  char tag[] = "de";
  ASSERT_TRUE(UpdateResourceW(update, MAKEINTRESOURCEW(10), MAKEINTRESOURCEW(200), 0, tag, 2));  // RT_RCDATA
  ASSERT_TRUE(EndUpdateResourceW(update, FALSE));
  Launch();
  const DialogInfo notice = Answer(*setup);
  EXPECT_EQ(notice.text, L"Die Datendatei wurde nicht gefunden.");
  EXPECT_EQ(notice.button, L"OK");
  EXPECT_EQ(setup->WaitForExit(), 1u);
}

// language=auto: the display language of the user's Windows where the
// program has it, else English. Run under several locales.
TEST_F(Languages, AutomaticLanguageFollowsTheDisplayLanguage) {
  const Language& expected = *PickLanguage("auto", UserLanguageTag());
  std::cout << "display language " << UserLanguageTag() << ": " << expected.tag << "\n";
  HWND window = Start({{"options.setup.txt", Options("auto")}, {"a.txt", "A"}}, Target());
  ASSERT_NE(window, nullptr);
  ExpectWindowIn(window, expected);
  Click(controls[kClose]);
  EXPECT_EQ(setup->WaitForExit(), 0u);
}
