#include "platform/text.h"

#include <gtest/gtest.h>

#include "platform/cp1251.h"
#include "platform/utf8.h"

#ifdef _WIN32
#include <windows.h>
#endif

TEST(Text, LowerCasesByCodePage1251) {
  EXPECT_EQ(cp1251::LowerCase("Options.Setup.TXT"), "options.setup.txt");
  // № and punctuation stay; characters outside the code page stay, also
  // the Cyrillic capitals it lacks (Ѐ, Ѝ) and Latin-1 letters (Ë).
  EXPECT_EQ(cp1251::LowerCase("АБВЯ Ё Ђ Ї Ґ І Ў №! Ѐ Ѝ Ë 日本"), "абвя ё ђ ї ґ і ў №! Ѐ Ѝ Ë 日本");
  EXPECT_EQ(cp1251::LowerCase("A\xFF\xD0Z"), "a\xFF\xD0z");  // bytes that are not UTF-8 stay
  EXPECT_TRUE(cp1251::SameTextIgnoreCase("NAME", "name"));
  EXPECT_FALSE(cp1251::SameTextIgnoreCase("name ", "name"));
}

#ifdef _WIN32
// Decoding and lower-casing agree with what Windows does to 1251 bytes,
// whatever the system's own code page.
TEST(Text, AgreesWithTheSystemOnCodePage1251) {
  for (int value = 1; value < 256; ++value) {
    const char one = static_cast<char>(value);
    wchar_t wide = 0;
    ASSERT_EQ(MultiByteToWideChar(1251, 0, &one, 1, &wide, 1), 1);
    EXPECT_EQ(cp1251::ToUtf8(std::string(1, one)), WideToUtf8(std::wstring(1, wide))) << "byte " << value;
    wchar_t lower = wide;
    CharLowerBuffW(&lower, 1);
    char back = 0;
    BOOL lossy = FALSE;
    WideCharToMultiByte(1251, WC_NO_BEST_FIT_CHARS, &lower, 1, &back, 1, nullptr, &lossy);
    const std::string expected = cp1251::ToUtf8(std::string(1, lossy ? one : back));
    EXPECT_EQ(cp1251::LowerCase(cp1251::ToUtf8(std::string(1, one))), expected) << "byte " << value;
  }
}
#endif

TEST(Text, ConvertsBetweenCodePage1251AndUtf8) {
  EXPECT_EQ(cp1251::FromUtf8("Демо.txt"), "\xC4\xE5\xEC\xEE.txt");
  EXPECT_EQ(cp1251::ToUtf8("\xC4\xE5\xEC\xEE"), "Демо");
  for (int value = 0; value < 256; ++value) {  // every byte decodes and encodes back
    const std::string one(1, static_cast<char>(value));
    EXPECT_EQ(cp1251::FromUtf8(cp1251::ToUtf8(one)), one) << "byte " << value;
  }
  EXPECT_EQ(cp1251::FromUtf8("中"), std::nullopt);        // no 1251 form
  EXPECT_EQ(cp1251::FromUtf8("\xD0"), std::nullopt);      // cut short
  EXPECT_EQ(cp1251::FromUtf8("\xC0\xAE"), std::nullopt);  // overlong '.'
}

TEST(Text, ConvertsForTheWideApi) {
  for (const std::string text : {"", "plain", "Zoë 日本", "Демо", "😀 outside the basic plane"}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(utf8::IsValid(text));
    EXPECT_EQ(WideToUtf8(Utf8ToWide(text)), text);
  }
  EXPECT_EQ(Utf8ToWide("Zoë"), L"Zoë");
  EXPECT_EQ(LowerCase("ДЕМО SETUP"), "демо setup");
  EXPECT_EQ(utf8::Length("Zoë 日本"), 6u);
  EXPECT_EQ(utf8::SkipCharacters("Zoë 日本", 5), "本");
}
