// Linux stand-in: there is no screen, so dialogs without a sink go to
// standard error.
#include <cstdio>

#include "platform/dialogs.h"
#include "platform/text.h"

namespace {

void Show(DialogKind kind, const std::wstring& text) {
  if (!SendToDialogSink(kind, text)) std::fprintf(stderr, "%s\n", WideToUtf8(text).c_str());
}

}  // namespace

void ShowNotice(std::wstring_view text) { Show(DialogKind::Notice, std::wstring(text)); }
void ShowWarning(std::wstring_view text) { Show(DialogKind::Warning, std::wstring(text)); }
void ShowErrorBox(std::string_view failureText) { Show(DialogKind::Error, Utf8ToWide(ErrorBoxText(failureText))); }
// Nobody to answer: the question goes where the dialogs go, and counts as
// Yes.
bool AskYesNo(std::wstring_view, std::wstring_view text) {
  Show(DialogKind::Question, std::wstring(text));
  return true;
}
