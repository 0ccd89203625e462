// How the message dialogs lay out their text: the font, and the format
// they measure it with, which the text control's style matches. Tests
// measure every language's messages the same way.
#pragma once

#include <windows.h>

namespace dialog_text {

constexpr const wchar_t* kFontFace = L"MS Shell Dlg";
constexpr WORD kFontPoints = 8;
// Lines break between words and, like an edit control's (SS_EDITCONTROL),
// inside a word longer than the line: a long path wraps instead of
// widening the dialog past the screen.
constexpr UINT kFormat = DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS | DT_EDITCONTROL;
constexpr DWORD kStyle = SS_LEFT | SS_NOPREFIX | SS_EDITCONTROL;

}  // namespace dialog_text
