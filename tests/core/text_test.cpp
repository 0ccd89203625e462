#include "platform/text.h"

#include <gtest/gtest.h>

#include "platform/cp1251.h"

TEST(Text, LowerCasesCodePage1251) {
  EXPECT_EQ(AnsiLowerCase("Options.Setup.TXT"), "options.setup.txt");
  // АБВЯ Ё Ђ Ї Ґ І Ў -> абвя ё ђ ї ґ і ў; № and punctuation stay.
  EXPECT_EQ(AnsiLowerCase("\xC0\xC1\xC2\xDF \xA8 \x80 \xAF \xA5 \xB2 \xA1 \xB9!"),
            "\xE0\xE1\xE2\xFF \xB8 \x90 \xBF \xB4 \xB3 \xA2 \xB9!");
  EXPECT_TRUE(SameTextIgnoreCase("NAME", "name"));
  EXPECT_FALSE(SameTextIgnoreCase("name ", "name"));
}

#ifdef _WIN32
// The Linux stand-in must fold exactly as Windows does under code page 1251.
TEST(Text, StandInAgreesWithTheSystem) {
  for (int byte = 1; byte < 256; ++byte) {
    const std::string one(1, static_cast<char>(byte));
    EXPECT_EQ(static_cast<unsigned char>(AnsiLowerCase(one)[0]), cp1251::ToLower(static_cast<unsigned char>(byte)))
        << "byte " << byte;
    EXPECT_EQ(AnsiToWide(one),
              std::wstring(1, static_cast<wchar_t>(cp1251::ToUnicode(static_cast<unsigned char>(byte)))))
        << "byte " << byte;
  }
}
#endif

TEST(Text, ConvertsUtf8) {
  EXPECT_EQ(cp1251::FromUtf8("\xD0\x94\xD0\xB5\xD0\xBC\xD0\xBE.txt"), "\xC4\xE5\xEC\xEE.txt");  // Демо.txt
  EXPECT_EQ(cp1251::ToUtf8("\xC4\xE5\xEC\xEE"), "\xD0\x94\xD0\xB5\xD0\xBC\xD0\xBE");
  EXPECT_EQ(cp1251::FromUtf8("\xE4\xB8\xAD"), std::nullopt);  // a Chinese character has no 1251 form
  EXPECT_EQ(cp1251::FromUtf8("\xD0"), std::nullopt);          // cut short
}
