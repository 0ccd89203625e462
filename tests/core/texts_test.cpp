#include "platform/texts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/dialogs.h"
#include "platform/failure.h"
#include "support/language_scope.h"

namespace {

std::string TagOf(const Language* language) { return language ? language->tag : "(none)"; }

// The %1, %2... a text carries.
std::set<char> Placeholders(std::string_view text) {
  std::set<char> found;
  for (size_t at = text.find('%'); at != std::string_view::npos && at + 1 < text.size(); at = text.find('%', at + 1)) {
    if (text[at + 1] >= '1' && text[at + 1] <= '9') found.insert(text[at + 1]);
  }
  return found;
}

}  // namespace

TEST(Texts, EveryLanguageHasEveryTextWithTheSamePlaceholders) {
  const Language& russian = *FindLanguage("ru");
  for (const Language* language : Languages()) {
    for (size_t i = 0; i < kTextCount; ++i) {
      const auto id = static_cast<TextId>(i);
      SCOPED_TRACE(testing::Message() << language->tag << ", text " << i);
      EXPECT_TRUE(HasText(*language, id));
      const std::string_view text = TextOf(*language, id);
      EXPECT_FALSE(text.empty());
      EXPECT_EQ(Placeholders(text), Placeholders(TextOf(russian, id)));
    }
    // The header tells the user which button to press, by its caption.
    EXPECT_NE(std::string_view(language->texts.HeaderPrompt).find(language->texts.InstallButton),
              std::string_view::npos)
        << language->tag;
  }
}

TEST(Texts, WithoutAChoiceTheProgramSpeaksAsItAlwaysHas) {
  ASSERT_EQ(CurrentLanguage(), nullptr);
  EXPECT_EQ(Text(TextId::ExitButton), "Выход");
  EXPECT_EQ(Text(TextId::HeaderPrompt), "Укажите каталог и нажмите кнопку \"Установить\"");
  EXPECT_EQ(Text(TextId::ArchiveUnreadable), "Ошибка иницилизации архива");
  EXPECT_EQ(Text(TextId::WarningCaption), "Warning");
  EXPECT_EQ(Text(TextId::OkButton), "OK");
  EXPECT_EQ(CannotCreateFile("C:\\a.txt").what(), std::string("Cannot create file C:\\a.txt"));
  EXPECT_EQ(UnableToCreateDirectory().what(), std::string("Unable to create directory"));
  EXPECT_FALSE(RightToLeft());
}

TEST(Texts, AChosenLanguageSpeaksEveryText) {
  const LanguageScope german(FindLanguage("de"));
  EXPECT_EQ(Text(TextId::ExitButton), "Beenden");
  EXPECT_EQ(Text(TextId::WarningCaption), "Warnung");
  EXPECT_EQ(CannotCreateFile("C:\\a.txt").what(), std::string("Die Datei C:\\a.txt kann nicht erstellt werden"));
  EXPECT_EQ(StreamWriteError().what(), std::string("Schreibfehler"));
}

TEST(Texts, ArabicIsRightToLeft) {
  const LanguageScope arabic(FindLanguage("ar"));
  EXPECT_TRUE(RightToLeft());
}

TEST(Texts, ArgumentsAreNotReadAgain) {
  EXPECT_EQ(FormatText(TextId::VolumeOfVolumes, {"%2", "3"}), " (%2 из 3)");
  EXPECT_EQ(FormatText(TextId::ItemNotFound, {"C:\\100%1.txt"}), "Не найден файл \r\nC:\\100%1.txt");
}

TEST(Texts, TheErrorBoxEndsWithTheLanguagesFullStop) {
  const LanguageScope japanese(FindLanguage("ja"));
  EXPECT_EQ(ErrorBoxText("フォルダーを作成できません"), "フォルダーを作成できません。");
  EXPECT_EQ(ErrorBoxText("入手し直してください。"), "入手し直してください。");
  EXPECT_EQ(ErrorBoxText("Stream write error."), "Stream write error.");
}

// Right-to-left texts end with a direction mark after their full stop: the
// stop is still seen, and one is added, after the marks, only where none is.
TEST(Texts, TheErrorBoxSeesTheFullStopPastDirectionMarks) {
  const LanguageScope arabic(FindLanguage("ar"));
  const std::string damaged = FormatText(TextId::DamagedData, {"a.txt"});
  ASSERT_TRUE(damaged.ends_with(".\u200f"));
  EXPECT_EQ(ErrorBoxText(damaged), damaged);
  EXPECT_EQ(ErrorBoxText("\u202aC:\\a.txt\u202c"), "\u202aC:\\a.txt\u202c.");
  EXPECT_EQ(ErrorBoxText("تعذرت قراءة ملف البيانات"), "تعذرت قراءة ملف البيانات.");
}

TEST(Texts, FindsALanguageByRegionThenByLanguageAlone) {
  struct Case {
    const char* tag;
    const char* found;  // null: none
  };
  const Case cases[] = {
      {"de", "de"},       {"DE-at", "de"},        {"de_CH", "de"},    {"ja-JP", "ja"},  {"pt-BR", "pt-BR"},
      {"pt-br", "pt-BR"}, {"zh-TW", "zh-TW"},     {"zh-CN", "zh-CN"}, {"pt-PT", nullptr}, {"pt", nullptr},
      {"zh-HK", nullptr}, {"zh", nullptr},        {"", nullptr},      {"xx", nullptr},  {"de ", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(TagOf(FindLanguage(c.tag)), c.found ? c.found : "(none)");
  }
}

TEST(Texts, PicksWhatAChoiceMeansForTheUser) {
  struct Case {
    const char* choice;
    const char* userTag;
    const char* picked;  // null: none chosen
  };
  const Case cases[] = {
      {"", "de-DE", nullptr},       // no choice: as always
      {"fr", "de-DE", "fr"},        // the vendor's choice
      {"auto", "de-DE", "de"},      // the user's language
      {"AUTO", "ja-JP", "ja"},      //
      {"auto", "zh-TW", "zh-TW"},   // never Simplified for Traditional
      {"auto", "zh-HK", "en"},      //
      {"auto", "nl-NL", "en"},      // one the program does not have: English
      {"auto", "", "en"},           //
      {"nl", "de-DE", "de"},        // an unknown choice means auto
      {"nl", "sv-SE", "en"},        //
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.choice << " for " << c.userTag);
    EXPECT_EQ(TagOf(PickLanguage(c.choice, c.userTag)), c.picked ? c.picked : "(none)");
  }
}

TEST(Texts, LanguagesAreListedByTag) {
  EXPECT_EQ(LanguageTags(), "ar, de, en, es, fr, it, ja, ko, pl, pt-BR, ru, tr, uk, zh-CN, zh-TW");
}
