// The program's message dialogs and its one question. Notices and warnings carry the
// program's own texts (platform/texts.h), so they take UTF-16; the error
// box shows a runtime failure text, which is UTF-8 like the file names
// inside it. All of them speak the program's language, and are mirrored
// for a right-to-left one.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// Shows the text in a plain modal dialog and waits for OK.
void ShowNotice(std::wstring_view text);
// As ShowNotice, captioned "Warning" (in the program's language) and with
// the exclamation icon.
void ShowWarning(std::wstring_view text);
// Shows a failure that ended a user action, with a period (the language's
// full stop) appended when its last character sorts after '.'.
void ShowErrorBox(std::string_view failureText);
// Asks a question with the buttons Yes (IDYES, the default) and No
// (IDNO, also Escape and the close box); true for Yes. Without a chosen
// language, as the error box, the system's own box asks it.
bool AskYesNo(std::wstring_view caption, std::wstring_view text);

// The program file's name up to its first '.', lower-cased after the first
// character: SETUP.EXE gives "Setup". Captions of the dialogs.
std::string ApplicationTitle();
std::string ApplicationTitleOf(std::string_view programPath);

// The error box's text for a failure text.
std::string ErrorBoxText(std::string_view failureText);

// Where dialogs go instead of the screen: tests record them, tools print
// them. An empty sink restores the screen.
enum class DialogKind { Notice, Warning, Error, Question };
using DialogSink = std::function<void(DialogKind, const std::wstring& text)>;
void SetDialogSink(DialogSink sink);

// For the implementations: hands the dialog to the sink when one is set.
bool SendToDialogSink(DialogKind kind, const std::wstring& text);
