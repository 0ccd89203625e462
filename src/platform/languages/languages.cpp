/*
 * Collects the catalogues in tag order and gives English apart.
 */
#include "platform/languages/languages.h"

#include <array>

namespace {

// Ordered by tag, as the packer lists them.
const std::array<const Language*, 15> kLanguages = {
    &kArabic,  &kGerman,  &kEnglish, &kSpanish,          &kFrench,  &kItalian,          &kJapanese,          &kKorean,
    &kPolish,  &kPortugueseBrazil, &kRussian,  &kTurkish, &kUkrainian, &kChineseSimplified, &kChineseTraditional,
};

}  // namespace

// Returns a view of a fixed array that holds only addresses, so the array is ready before any
// catalogue's texts are initialized.
std::span<const Language* const> Languages() { return kLanguages; }

const Language& EnglishLanguage() { return kEnglish; }
