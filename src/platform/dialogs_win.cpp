#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/text.h"

namespace {

constexpr WORD kTextId = 100;
constexpr WORD kIconId = 101;
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kStaticClass = 0x0082;
// IDI_WARNING in its wide form; the headers pick the form by UNICODE.
const auto kWarningIcon = MAKEINTRESOURCEW(32515);

struct DialogContent {
  std::wstring caption;
  std::wstring text;
  bool warningIcon;
};

// An in-memory dialog template: the controls get their sizes in
// WM_INITDIALOG, once the text can be measured with the dialog's font.
class TemplateBuilder {
 public:
  void Header(DWORD style, WORD itemCount) {
    Dword(style);
    Dword(0);  // extended style
    words_.push_back(itemCount);
    for (int i = 0; i < 4; ++i) words_.push_back(0);  // x, y, cx, cy
    words_.push_back(0);                              // no menu
    words_.push_back(0);                              // the standard dialog class
    words_.push_back(0);                              // empty title, set later
    words_.push_back(8);                              // font size in points
    String(L"MS Shell Dlg");
  }

  void Item(DWORD style, WORD id, WORD windowClass, const wchar_t* text) {
    if (words_.size() % 2) words_.push_back(0);  // items are DWORD aligned
    Dword(style);
    Dword(0);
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
  HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(dialog, WM_GETFONT, 0, 0)));
  DrawTextW(dc, content.text.c_str(), static_cast<int>(content.text.size()), &textRect,
            DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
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
  if (content.warningIcon) {
    const int iconSize = GetSystemMetrics(SM_CXICON);
    MoveWindow(GetDlgItem(dialog, kIconId), margin, margin, iconSize, iconSize, FALSE);
    textLeft += iconSize + margin;
    contentHeight = std::max<int>(contentHeight, iconSize);
  }
  MoveWindow(textControl, textLeft, margin, textRect.right, textRect.bottom, FALSE);

  const int clientWidth = std::max<int>(textLeft + textRect.right, buttonWidth) + margin;
  const int buttonTop = margin + contentHeight + margin;
  MoveWindow(GetDlgItem(dialog, IDOK), (clientWidth - buttonWidth) / 2, buttonTop, buttonWidth, buttonHeight, FALSE);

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
      const auto& content = *reinterpret_cast<const DialogContent*>(lParam);
      SetWindowTextW(dialog, content.caption.c_str());
      if (content.warningIcon) {
        SendDlgItemMessageW(dialog, kIconId, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, kWarningIcon)),
                            0);
      }
      Layout(dialog, content);
      return TRUE;  // focus goes to the OK button, the only one that takes it
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, IDOK);
      return TRUE;
    default:
      return FALSE;
  }
}

void ShowMessageDialog(DialogKind kind, std::wstring_view text) {
  DialogContent content{kind == DialogKind::Warning ? L"Warning" : Utf8ToWide(ApplicationTitle()), std::wstring(text),
                        kind == DialogKind::Warning};
  if (SendToDialogSink(kind, content.text)) return;

  TemplateBuilder builder;
  builder.Header(DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, content.warningIcon ? 3 : 2);
  builder.Item(WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, kTextId, kStaticClass, L"");
  builder.Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK, kButtonClass, L"OK");
  if (content.warningIcon) builder.Item(WS_CHILD | WS_VISIBLE | SS_ICON, kIconId, kStaticClass, L"");
  DialogBoxIndirectParamW(GetModuleHandleW(nullptr), builder.Get(), GetActiveWindow(), DialogProc,
                          reinterpret_cast<LPARAM>(&content));
}

}  // namespace

void ShowNotice(std::wstring_view text) { ShowMessageDialog(DialogKind::Notice, text); }
void ShowWarning(std::wstring_view text) { ShowMessageDialog(DialogKind::Warning, text); }

void ShowErrorBox(std::string_view failureText) {
  const std::wstring text = Utf8ToWide(ErrorBoxText(failureText));
  if (SendToDialogSink(DialogKind::Error, text)) return;
  MessageBoxW(GetActiveWindow(), text.c_str(), Utf8ToWide(ApplicationTitle()).c_str(), MB_OK | MB_ICONSTOP);
}
