#include "platform/dialogs.h"

#include "platform/files.h"
#include "platform/path_strings.h"
#include "platform/text.h"
#include "platform/texts.h"
#include "platform/utf8.h"

namespace {

DialogSink& Sink() {
  static DialogSink sink;
  return sink;
}

}  // namespace

std::string ApplicationTitleOf(std::string_view programPath) {
  std::string name = FileNamePart(programPath);
  name = name.substr(0, name.find('.'));
  const std::string_view rest = utf8::SkipCharacters(name, 1);
  return name.substr(0, name.size() - rest.size()) + LowerCase(rest);
}

std::string ApplicationTitle() { return ApplicationTitleOf(ProgramPath()); }

namespace {

// The text without the marks that only steer the direction of what stands
// before them (LRM, RLM, the embeddings and isolates): right-to-left texts
// end with one after their full stop.
std::string_view WithoutClosingDirectionMarks(std::string_view text) {
  constexpr std::string_view kMarks[] = {"\u200e", "\u200f", "\u202a", "\u202b", "\u202c", "\u202d",
                                         "\u202e", "\u2066", "\u2067", "\u2068", "\u2069"};
  for (bool stripped = true; stripped;) {
    stripped = false;
    for (const std::string_view mark : kMarks) {
      if (text.ends_with(mark)) text.remove_suffix(mark.size()), stripped = true;
    }
  }
  return text;
}

}  // namespace

std::string ErrorBoxText(std::string_view failureText) {
  std::string text(failureText);
  // The language's own full stop ("." or "。"), never a second one.
  const std::string_view fullStop = Text(TextId::FullStop);
  const std::string_view words = WithoutClosingDirectionMarks(text);
  if (!words.empty() && static_cast<unsigned char>(words.back()) > '.' && !words.ends_with(fullStop)) {
    text += fullStop;
  }
  return text;
}

void SetDialogSink(DialogSink sink) { Sink() = std::move(sink); }

bool SendToDialogSink(DialogKind kind, const std::wstring& text) {
  if (!Sink()) return false;
  Sink()(kind, text);
  return true;
}
