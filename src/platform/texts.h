// Every text the program shows, by name, in the user's language. Each
// language is one catalogue (languages/*.cpp); code names a text, never its
// words. Without a chosen language the program speaks as it always has:
// its own texts Russian, and the dialog furniture and the runtime's failure
// texts English.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

// In the order of the catalogues' fields. Texts that carry %1, %2 are
// filled in by FormatText.
#define SETUP_TEXTS(X)                                                                               \
  /* the window */                                                                                   \
  X(ProcessLabel) X(FolderLabel) X(ExitButton) X(InstallButton) X(HeaderTitle) X(HeaderPrompt)       \
  X(GoToFolderOption) X(ChooseButton) X(RunOption) X(ChooseFolderPrompt)                             \
  /* the program's notices and warnings */                                                           \
  X(NoDataFile) X(NoOwnDataFile) X(VolumeOfVolumes) X(ItemNotFound) X(BadSignature)                  \
  X(ArchiveUnreadable) X(CannotCreateFolder) X(RefusedName) X(DamagedData)                           \
  /* the uninstaller's */                                                                            \
  X(UninstallQuestion) X(RemovingFiles) X(FilesInUse) X(DamagedRecord)                               \
  /* the dialog furniture and the runtime's failures: English unless a language is chosen */         \
  X(WarningCaption) X(OkButton) X(FullStop) X(CannotCreateFile) X(CannotOpenFile) X(StreamReadError) \
  X(StreamWriteError) X(UnableToCreateDirectory) X(YesButton) X(NoButton) X(CannotRegister)

#define SETUP_TEXT_ID(name) name,
enum class TextId : unsigned char { SETUP_TEXTS(SETUP_TEXT_ID) };
#undef SETUP_TEXT_ID

#define SETUP_TEXT_COUNT(name) +1
constexpr size_t kTextCount = 0 SETUP_TEXTS(SETUP_TEXT_COUNT);
#undef SETUP_TEXT_COUNT

// The first text that, with no language chosen, comes from the English
// catalogue rather than the Russian one.
constexpr TextId kFirstSystemText = TextId::WarningCaption;

// One language's texts, UTF-8. Written with designated initializers, so a
// text left out is a null pointer that the tests catch.
struct Catalogue {
#define SETUP_TEXT_FIELD(name) const char* name;
  SETUP_TEXTS(SETUP_TEXT_FIELD)
#undef SETUP_TEXT_FIELD
};

struct Language {
  const char* tag;  // as Windows names locales: "de", "pt-BR", "zh-TW"
  bool rightToLeft;
  // The character set fonts are asked for (a LOGFONT's lfCharSet): the
  // script's own where the program's faces lack it, so that Windows picks
  // a face that has it; 1 (DEFAULT_CHARSET) where they have it.
  unsigned char fontCharset;
  // The face Windows shows the script in, where the program's own faces
  // lack it; null: the program's.
  const wchar_t* fontFace;
  Catalogue texts;
};

// Every language the program has, ordered by tag.
std::span<const Language* const> Languages();
// Their tags, ", " between them: for messages that list them.
std::string LanguageTags();
const Language& EnglishLanguage();

// The language for a tag, ignoring letter case and taking '_' for '-': the
// tag itself first (zh-TW), then its language alone (de-AT finds de, but
// zh-TW never finds zh-CN). Null when there is none.
const Language* FindLanguage(std::string_view tag);

// Whether a choice is "auto", in any letter case.
bool IsAutomaticLanguage(std::string_view choice);

// What a choice ("language=" of the options, or the one branded into the
// program) means for a user whose display language is `userTag`: no choice
// is none (null); "auto", and a tag the program does not have, are the
// user's language where the program has it, else English.
const Language* PickLanguage(std::string_view choice, std::string_view userTag);

// The language the program speaks from now on; null: as without a choice.
void SetLanguage(const Language* language);
const Language* CurrentLanguage();
bool RightToLeft();

// A text of the current language.
std::string_view Text(TextId id);
std::string_view TextOf(const Language& language, TextId id);
bool HasText(const Language& language, TextId id);
std::wstring WideText(TextId id);
// The text with %1, %2... replaced by the arguments, which are not looked
// at again: a path holding "%2" stays as it is.
std::string FormatText(TextId id, std::initializer_list<std::string_view> arguments);
