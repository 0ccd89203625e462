#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dialog_text_win.h"
#include "platform/dialogs.h"
#include "platform/language_font_win.h"
#include "platform/text.h"
#include "platform/texts.h"

namespace {

constexpr WORD kTextId = 100;
constexpr WORD kIconId = 101;
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kStaticClass = 0x0082;
// IDI_WARNING, IDI_ERROR and IDI_QUESTION in their wide form; the headers pick the form
// by UNICODE.
const auto kWarningIcon = MAKEINTRESOURCEW(32515);
const auto kErrorIcon = MAKEINTRESOURCEW(32513);
const auto kQuestionIcon = MAKEINTRESOURCEW(32514);

struct DialogContent {
  std::wstring caption;
  std::wstring text;
  LPCWSTR icon;           // none: null
  bool question = false;  // Yes and No, else OK
};

// What the dialog shows, and the font of its language while it is shown.
struct DialogState {
  const DialogContent& content;
  UniqueGdiObject font;
};

// An in-memory dialog template: the controls get their sizes in
// WM_INITDIALOG, once the text can be measured with the dialog's font.
class TemplateBuilder {
 public:
  void Header(DWORD style, DWORD extendedStyle, WORD itemCount) {
    Dword(style);
    Dword(extendedStyle);
    words_.push_back(itemCount);
    for (int i = 0; i < 4; ++i) words_.push_back(0);  // x, y, cx, cy
    words_.push_back(0);                              // no menu
    words_.push_back(0);                              // the standard dialog class
    words_.push_back(0);                              // empty title, set later
    words_.push_back(dialog_text::kFontPoints);
    String(dialog_text::kFontFace);
  }

  void Item(DWORD style, DWORD extendedStyle, WORD id, WORD windowClass, const wchar_t* text) {
    if (words_.size() % 2) words_.push_back(0);  // items are DWORD aligned
    Dword(style);
    Dword(extendedStyle);
    for (int i = 0; i < 4; ++i) words_.push_back(0);
    words_.push_back(id);
    words_.push_back(0xFFFF);
    words_.push_back(windowClass);
    String(text);
    words_.push_back(0);  // no creation data
  }

  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void Dword(DWORD value) {
    words_.push_back(LOWORD(value));
    words_.push_back(HIWORD(value));
  }
  void String(const wchar_t* text) { words_.insert(words_.end(), text, text + wcslen(text) + 1); }

  std::vector<WORD> words_;
};

// Sizes the controls around the measured text and centres the dialog on
// the screen. The text wraps at half the screen's width.
void Layout(HWND dialog, const DialogContent& content) {
  RECT units = {7, 7, 50, 14};  // margin, margin, button width, button height
  MapDialogRect(dialog, &units);
  const int margin = units.left;
  const int buttonWidth = units.right;
  const int buttonHeight = units.bottom;

  HWND textControl = GetDlgItem(dialog, kTextId);
  SetWindowTextW(textControl, content.text.c_str());
  RECT textRect = {0, 0, GetSystemMetrics(SM_CXSCREEN) / 2, 0};
  HDC dc = GetDC(textControl);
  HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(textControl, WM_GETFONT, 0, 0)));
  DrawTextW(dc, content.text.c_str(), static_cast<int>(content.text.size()), &textRect,
            DT_CALCRECT | dialog_text::kFormat);
  // The control draws a line a few pixels wider than measured here (seen
  // under Wine), and would wrap a line's last word out of sight: it gets
  // one character's width to spare.
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  textRect.right += metrics.tmAveCharWidth;
  SelectObject(dc, oldFont);
  ReleaseDC(textControl, dc);

  int textLeft = margin;
  int contentHeight = textRect.bottom;
  if (content.icon) {
    const int iconSize = GetSystemMetrics(SM_CXICON);
    MoveWindow(GetDlgItem(dialog, kIconId), margin, margin, iconSize, iconSize, FALSE);
    textLeft += iconSize + margin;
    contentHeight = std::max<int>(contentHeight, iconSize);
  }
  MoveWindow(textControl, textLeft, margin, textRect.right, textRect.bottom, FALSE);

  const int buttons = content.question ? 2 : 1;
  const int buttonsWidth = buttons * buttonWidth + (buttons - 1) * margin;
  const int clientWidth = std::max<int>(textLeft + textRect.right, buttonsWidth) + margin;
  const int buttonTop = margin + contentHeight + margin;
  int buttonLeft = (clientWidth - buttonsWidth) / 2;
  for (const int button : {IDOK, IDYES, IDNO}) {
    if (HWND control = GetDlgItem(dialog, button)) {
      MoveWindow(control, buttonLeft, buttonTop, buttonWidth, buttonHeight, FALSE);
      buttonLeft += buttonWidth + margin;
    }
  }

  RECT frame = {0, 0, clientWidth, buttonTop + buttonHeight + margin};
  AdjustWindowRectEx(&frame, GetWindowLongW(dialog, GWL_STYLE), FALSE, GetWindowLongW(dialog, GWL_EXSTYLE));
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  SetWindowPos(dialog, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, SWP_NOZORDER);
}

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      auto& state = *reinterpret_cast<DialogState*>(lParam);
      const DialogContent& content = state.content;
      SetWindowTextW(dialog, content.caption.c_str());
      LOGFONTW font{};
      GetObjectW(reinterpret_cast<HGDIOBJ>(SendMessageW(dialog, WM_GETFONT, 0, 0)), sizeof font, &font);
      state.font = CreateLanguageFont(font);
      for (const int item : {int{kTextId}, IDOK, IDYES, IDNO}) {
        SendDlgItemMessageW(dialog, item, WM_SETFONT, reinterpret_cast<WPARAM>(state.font.get()), FALSE);
      }
      if (content.icon) {
        SendDlgItemMessageW(dialog, kIconId, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, content.icon)),
                            0);
      }
      Layout(dialog, content);
      return TRUE;  // focus goes to the first button, OK or Yes
    }
    case WM_COMMAND:
      // Escape and the close box answer No to a question.
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDYES) EndDialog(dialog, LOWORD(wParam));
      if (LOWORD(wParam) == IDNO || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, IDNO);
      return TRUE;
    default:
      return FALSE;
  }
}

// Returns the button that ended it.
INT_PTR ShowMessageDialog(const DialogContent& content) {
  const std::wstring ok = WideText(TextId::OkButton), yes = WideText(TextId::YesButton),
                     no = WideText(TextId::NoButton);
  TemplateBuilder builder;
  // Mirrored for a right-to-left language, and its text read that way.
  const DWORD rightToLeft = RightToLeft() ? WS_EX_LAYOUTRTL | WS_EX_RTLREADING : 0;
  const WORD buttons = content.question ? 2 : 1;
  builder.Header(DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, rightToLeft,
                 static_cast<WORD>(1 + buttons + (content.icon ? 1 : 0)));
  builder.Item(WS_CHILD | WS_VISIBLE | dialog_text::kStyle, rightToLeft, kTextId, kStaticClass, L"");
  const DWORD button = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  if (content.question) {
    builder.Item(button | BS_DEFPUSHBUTTON, 0, IDYES, kButtonClass, yes.c_str());
    builder.Item(button, 0, IDNO, kButtonClass, no.c_str());
  } else {
    builder.Item(button | BS_DEFPUSHBUTTON, 0, IDOK, kButtonClass, ok.c_str());
  }
  if (content.icon) builder.Item(WS_CHILD | WS_VISIBLE | SS_ICON, 0, kIconId, kStaticClass, L"");
  DialogState state{content, {}};
  return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), builder.Get(), GetActiveWindow(), DialogProc,
                                 reinterpret_cast<LPARAM>(&state));
}

}  // namespace

void ShowNotice(std::wstring_view text) {
  if (SendToDialogSink(DialogKind::Notice, std::wstring(text))) return;
  ShowMessageDialog({Utf8ToWide(ApplicationTitle()), std::wstring(text), nullptr});
}

void ShowWarning(std::wstring_view text) {
  if (SendToDialogSink(DialogKind::Warning, std::wstring(text))) return;
  ShowMessageDialog({WideText(TextId::WarningCaption), std::wstring(text), kWarningIcon});
}

void ShowErrorBox(std::string_view failureText) {
  const std::wstring text = Utf8ToWide(ErrorBoxText(failureText));
  if (SendToDialogSink(DialogKind::Error, text)) return;
  const std::wstring caption = Utf8ToWide(ApplicationTitle());
  // The system's box labels its button in the language of Windows; in a
  // chosen language the box is ours, so that every word of it is.
  if (CurrentLanguage()) {
    ShowMessageDialog({caption, text, kErrorIcon});
  } else {
    MessageBoxW(GetActiveWindow(), text.c_str(), caption.c_str(), MB_OK | MB_ICONSTOP);
  }
}

bool AskYesNo(std::wstring_view caption, std::wstring_view text) {
  if (SendToDialogSink(DialogKind::Question, std::wstring(text))) return true;
  // As the error box: the system's own where no language is chosen.
  if (!CurrentLanguage()) {
    return MessageBoxW(GetActiveWindow(), std::wstring(text).c_str(), std::wstring(caption).c_str(),
                       MB_YESNO | MB_ICONQUESTION) == IDYES;
  }
  return ShowMessageDialog({std::wstring(caption), std::wstring(text), kQuestionIcon, true}) == IDYES;
}
