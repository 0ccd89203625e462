/*
 * Checks which entry names may be written below the install folder: relative paths with either
 * separator pass, while empty or rooted names, drive-relative names, climbing out, dot or empty
 * segments, streams, trailing dots or spaces, reserved device names with any extension, and
 * wildcard or control characters are refused.
 */
#include "pack/entry_name.h"

#include <gtest/gtest.h>

TEST(EntryName, AcceptsNamesBelowTheFolder) {
  // Device names match only whole: a longer stem or the digit zero still passes.
  for (const char* name : {"a.txt", "sub\\b.txt", "sub\\deeper\\c.txt", "sub/b.txt", "..a", "a..b\\c", "icon\\con1",
                           "console.txt", "com10", "lpt0.txt", ".hidden", "Данные.txt", "COM¹0", "lpt²x"}) {
    EXPECT_TRUE(IsSafeEntryName(name)) << name;
  }
}

TEST(EntryName, RefusesNamesThatEscapeOrAreNotPlainFiles) {
  for (const char* name : {"",          "C:\\x.txt",    "C:x.txt", "\\x.txt",   "/x.txt",       "\\\\server\\share\\x",
                           "..\\x.txt", "a\\..\\..\\x", "../x",    "a/../../x", "..",           ".",
                           "a\\.\\b",   "a:stream",     "a\\\\b",  "a\\",       "dot.",         "space ",
                           "dir.\\x",   "CON",          "con.txt", "Nul",       "aux.tar.gz",   "prn",
                           "COM1",      "lpt9.log",     "conin$",  "CONOUT$.x", "sub\\nul.txt", "nul .txt",
                           "a?b",       "a*",           "a<b",     "a|b",       "a\"b",         "tab\there",
                           "COM¹",      "lpt³.txt"}) {
    EXPECT_FALSE(IsSafeEntryName(name)) << name;
  }
}
