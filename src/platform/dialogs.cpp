#include "platform/dialogs.h"

#include "platform/files.h"
#include "platform/path_strings.h"
#include "platform/text.h"

namespace {

DialogSink& Sink() {
  static DialogSink sink;
  return sink;
}

}  // namespace

std::string ApplicationTitleOf(std::string_view programPath) {
  std::string name = FileNamePart(programPath);
  name = name.substr(0, name.find('.'));
  if (name.size() > 1) name.replace(1, std::string::npos, AnsiLowerCase(name.substr(1)));
  return name;
}

std::string ApplicationTitle() { return ApplicationTitleOf(ProgramPath()); }

std::string ErrorBoxText(std::string_view failureText) {
  std::string text(failureText);
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

void SetDialogSink(DialogSink sink) { Sink() = std::move(sink); }

bool SendToDialogSink(DialogKind kind, const std::wstring& text) {
  if (!Sink()) return false;
  Sink()(kind, text);
  return true;
}
