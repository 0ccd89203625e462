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

std::string ErrorBoxText(std::string_view failureText) {
  std::string text(failureText);
  // The language's own full stop ("." or "。"), never a second one.
  const std::string_view fullStop = Text(TextId::FullStop);
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.' && !text.ends_with(fullStop)) text += fullStop;
  return text;
}

void SetDialogSink(DialogSink sink) { Sink() = std::move(sink); }

bool SendToDialogSink(DialogKind kind, const std::wstring& text) {
  if (!Sink()) return false;
  Sink()(kind, text);
  return true;
}
