// The catalogues, one file each. To add a language: copy en.cpp to the
// new tag's file, translate every text, declare it here and list it in
// languages.cpp and in the CMakeLists of this folder.
#pragma once

#include "platform/texts.h"

extern const Language kArabic;
extern const Language kChineseSimplified;
extern const Language kChineseTraditional;
extern const Language kEnglish;
extern const Language kFrench;
extern const Language kGerman;
extern const Language kItalian;
extern const Language kJapanese;
extern const Language kKorean;
extern const Language kPolish;
extern const Language kPortugueseBrazil;
extern const Language kRussian;
extern const Language kSpanish;
extern const Language kTurkish;
extern const Language kUkrainian;
