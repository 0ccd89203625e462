/*
 * Shows the uninstaller's progress. The constructor builds a hidden, centred popup with a label
 * and a bar, sized for the screen's DPI. Progress, called after each removed file, moves the bar,
 * shows the window once kShowAfterMs has passed, and pumps the thread's messages. Calls within
 * kLookEveryMs of the last look are skipped, except the final one. If the window cannot be made,
 * Progress does nothing.
 */
#include "uninstaller/removal_window_win.h"

#include <commctrl.h>

#include "platform/language_font_win.h"
#include "platform/texts.h"

namespace {

// A removal done sooner shows nothing: a window that flashes for a moment
// only startles.
constexpr DWORD kShowAfterMs = 400;
// Progress calls that come closer together than this are skipped.
constexpr DWORD kLookEveryMs = 30;
// Its client area, in pixels at 96 DPI.
constexpr int kWidth = 360, kHeight = 84, kMargin = 12;

// Scales from 96 DPI to the screen's vertical DPI: at 144 DPI, 360 becomes 540.
int Scaled(int pixels, HDC dc) { return MulDiv(pixels, GetDeviceCaps(dc, LOGPIXELSY), 96); }

}  // namespace

RemovalWindow::RemovalWindow(const std::wstring& caption, size_t total)
    : total_(total), started_(GetTickCount()), lastLook_(started_) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  HDC screen = GetDC(nullptr);
  const int width = Scaled(kWidth, screen), height = Scaled(kHeight, screen), margin = Scaled(kMargin, screen);
  ReleaseDC(nullptr, screen);
  const DWORD layout = RightToLeft() ? WS_EX_LAYOUTRTL | WS_EX_RTLREADING : 0;
  const DWORD style = WS_POPUP | WS_CAPTION;
  RECT frame = {0, 0, width, height};
  // Grows the client rectangle into the outer size that the caption and border need, so the client
  // area keeps its scaled size.
  AdjustWindowRectEx(&frame, style, FALSE, layout);
  const int frameWidth = frame.right - frame.left, frameHeight = frame.bottom - frame.top;
  // #32770 is the system dialog class. Without WS_VISIBLE the window stays hidden until Progress
  // shows it.
  window_ = CreateWindowExW(layout | WS_EX_APPWINDOW, L"#32770", caption.c_str(), style,
                            (GetSystemMetrics(SM_CXSCREEN) - frameWidth) / 2,
                            (GetSystemMetrics(SM_CYSCREEN) - frameHeight) / 2, frameWidth, frameHeight, nullptr,
                            nullptr, instance, nullptr);
  if (!window_) return;
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  font_ = CreateLanguageFont(metrics.lfMessageFont);
  HWND label = CreateWindowExW(layout, L"STATIC", WideText(TextId::RemovingFiles).c_str(), WS_CHILD | WS_VISIBLE,
                               margin, margin, width - 2 * margin, (height - 3 * margin) / 2, window_, nullptr,
                               instance, nullptr);
  SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
  // Label and bar each take half of what three margins leave: at 96 DPI, (84 − 36) / 2 = 24
  // pixels, with the bar one margin above the bottom.
  bar_ = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE, margin, height - margin - (height - 3 * margin) / 2,
                         width - 2 * margin, (height - 3 * margin) / 2, window_, nullptr, instance, nullptr);
  // The range is the file count, so PBM_SETPOS can take done as it is.
  SendMessageW(bar_, PBM_SETRANGE32, 0, static_cast<LPARAM>(total_));
}

RemovalWindow::~RemovalWindow() {
  if (window_) DestroyWindow(window_);
}

void RemovalWindow::Progress(size_t done) {
  // Each look at the window is a round trip to the system (under Wine, to
  // its server): a few dozen a second keep it alive.
  const DWORD now = GetTickCount();
  // Unsigned subtraction still works when GetTickCount wraps. The final call, with done equal to
  // total_, passes the throttle, so the bar ends full.
  if (!window_ || (now - lastLook_ < kLookEveryMs && done < total_)) return;
  lastLook_ = now;
  SendMessageW(bar_, PBM_SETPOS, static_cast<WPARAM>(done), 0);
  if (!shown_ && now - started_ >= kShowAfterMs) {
    ShowWindow(window_, SW_SHOWNORMAL);
    shown_ = true;
  }
  MSG message;
  // Drains every waiting message of the thread, so the window paints and answers while the removal
  // runs on this same thread.
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}
