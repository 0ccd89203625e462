// Sets the program's language for one test and restores "none chosen"
// when it ends, so that no test leaks its language into the next.
#pragma once

#include "platform/texts.h"

class LanguageScope {
 public:
  explicit LanguageScope(const Language* language) { SetLanguage(language); }
  ~LanguageScope() { SetLanguage(nullptr); }
  LanguageScope(const LanguageScope&) = delete;
  LanguageScope& operator=(const LanguageScope&) = delete;
};
