/*
 * Checks how an executable's path becomes a window title (the name before its first dot, with only
 * its first letter capital) and when error text gains a closing full stop.
 */
#include "platform/dialogs.h"

#include <gtest/gtest.h>

TEST(Dialogs, ApplicationTitleAndErrorText) {
  EXPECT_EQ(ApplicationTitleOf("C:\\Dist\\SETUP.EXE"), "Setup");
  EXPECT_EQ(ApplicationTitleOf("C:\\Dist\\my.setup.exe"), "my");
  // The recasing applies to Cyrillic letters too.
  EXPECT_EQ(ApplicationTitleOf("C:\\Zoë 日本\\ДЕМО.exe"), "Демо");
  EXPECT_EQ(ErrorBoxText("Unable to create directory"), "Unable to create directory.");
  EXPECT_EQ(ErrorBoxText("Stream write error."), "Stream write error.");
  EXPECT_EQ(ErrorBoxText("Cannot create file C:\\a\\"), "Cannot create file C:\\a\\.");
  EXPECT_EQ(ErrorBoxText("ends with !"), "ends with !");  // '!' sorts before '.'
}
