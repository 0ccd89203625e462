#include "platform/texts.h"

#include <array>

#include "platform/languages/languages.h"
#include "platform/text.h"

namespace {

#define SETUP_TEXT_MEMBER(name) &Catalogue::name,
constexpr std::array<const char* Catalogue::*, kTextCount> kFields = {SETUP_TEXTS(SETUP_TEXT_MEMBER)};
#undef SETUP_TEXT_MEMBER

const Language* g_language = nullptr;

char FoldTagCharacter(char c) {
  if (c == '_') return '-';
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameTag(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldTagCharacter(a[i]) != FoldTagCharacter(b[i])) return false;
  }
  return true;
}

const Language* WithTag(std::string_view tag) {
  for (const Language* language : Languages()) {
    if (SameTag(language->tag, tag)) return language;
  }
  return nullptr;
}

}  // namespace

std::string LanguageTags() {
  std::string tags;
  for (const Language* language : Languages()) tags += (tags.empty() ? "" : ", ") + std::string(language->tag);
  return tags;
}

const Language* FindLanguage(std::string_view tag) {
  if (tag.empty()) return nullptr;
  if (const Language* exact = WithTag(tag)) return exact;
  const size_t region = tag.find_first_of("-_");
  return region == std::string_view::npos ? nullptr : WithTag(tag.substr(0, region));
}

bool IsAutomaticLanguage(std::string_view choice) { return SameTag(choice, "auto"); }

const Language* PickLanguage(std::string_view choice, std::string_view userTag) {
  if (choice.empty()) return nullptr;
  if (!IsAutomaticLanguage(choice)) {
    if (const Language* chosen = FindLanguage(choice)) return chosen;
  }
  const Language* users = FindLanguage(userTag);
  return users ? users : &EnglishLanguage();
}

void SetLanguage(const Language* language) { g_language = language; }
const Language* CurrentLanguage() { return g_language; }
bool RightToLeft() { return g_language && g_language->rightToLeft; }

bool HasText(const Language& language, TextId id) { return language.texts.*kFields[static_cast<size_t>(id)]; }

std::string_view TextOf(const Language& language, TextId id) {
  // A text missing from a catalogue is shown in English, never as nothing.
  const char* text = language.texts.*kFields[static_cast<size_t>(id)];
  return text ? text : kEnglish.texts.*kFields[static_cast<size_t>(id)];
}

std::string_view Text(TextId id) {
  if (g_language) return TextOf(*g_language, id);
  return TextOf(id < kFirstSystemText ? kRussian : kEnglish, id);
}

std::wstring WideText(TextId id) { return Utf8ToWide(Text(id)); }

std::string FormatText(TextId id, std::initializer_list<std::string_view> arguments) {
  const std::string_view text = Text(id);
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool marker = text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9';
    const size_t argument = marker ? static_cast<size_t>(text[i + 1] - '1') : arguments.size();
    if (argument < arguments.size()) {
      out += arguments.begin()[argument];
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}
