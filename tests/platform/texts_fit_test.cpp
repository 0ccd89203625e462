// Every language's texts against the controls and dialogs that show them,
// measured with the fonts they are shown in at 96, 120 and 144 DPI: each
// fits its control on one line, and a dialog with a long path in it stays
// on the screen.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "installer/main_window_font_win.h"
#include "platform/dialog_text_win.h"
#include "platform/dialogs.h"
#include "platform/language_font_win.h"
#include "platform/text.h"
#include "support/language_scope.h"

namespace {

using main_window::Kind;

constexpr int kDpis[] = {96, 120, 144};

class ScreenDc {
 public:
  ScreenDc() : dc_(CreateCompatibleDC(nullptr)) {}
  ~ScreenDc() { DeleteDC(dc_); }
  ScreenDc(const ScreenDc&) = delete;
  ScreenDc& operator=(const ScreenDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HDC dc_;
};

int Scale(int pixels, int dpi) { return MulDiv(pixels, dpi, USER_DEFAULT_SCREEN_DPI); }

// What a control of this kind leaves of its width for its text: a push
// button its frame and a little air, a check box its box and the gap after
// it, a label all of it (it wraps a line that is wider).
int RoomForText(Kind kind, int width, int dpi) {
  switch (kind) {
    case Kind::Button: return width - Scale(8, dpi);
    case Kind::CheckBox: return width - Scale(13 + 4, dpi);
    default: return width;
  }
}

// The rows a text inks, black on white from the top of its line: from
// `top` to one before `bottom`. A font's line is taller than its glyphs,
// and a label cuts off only what is inked.
struct InkedRows {
  int top, bottom;
};

InkedRows InkOf(HDC dc, const std::wstring& text, SIZE size) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), size.cx, -size.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const UniqueGdiObject canvas(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  const HGDIOBJ old = SelectObject(dc, canvas.get());
  RECT all = {0, 0, size.cx, size.cy};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  TextOutW(dc, 0, 0, text.c_str(), static_cast<int>(text.size()));
  GdiFlush();
  SelectObject(dc, old);
  InkedRows rows{size.cy, 0};
  const auto* pixels = static_cast<const DWORD*>(bits);
  for (int y = 0; y < size.cy; ++y) {
    for (int x = 0; x < size.cx; ++x) {
      // Ink is at least half dark: the faint edge that smoothing adds
      // around a letter is no part of it.
      if ((pixels[y * size.cx + x] & 0xFF) >= 0x80) continue;
      rows.top = std::min(rows.top, y);
      rows.bottom = std::max(rows.bottom, y + 1);
    }
  }
  return rows;
}

}  // namespace

TEST(TextsFit, EveryWindowTextFitsItsControl) {
  ScreenDc dc;
  for (const int dpi : kDpis) {
    for (const Language* language : Languages()) {
      const LanguageScope scope(language);
      for (const main_window::Control& control : main_window::kControls) {
        if (!control.text) continue;
        const std::wstring text = WideText(*control.text);
        SCOPED_TRACE(testing::Message() << language->tag << " at " << dpi << " DPI: " << WideToUtf8(text));
        ASSERT_FALSE(text.empty());
        const UniqueGdiObject font = CreateLanguageFont(
            main_window::FontOf(dpi, control.kind == Kind::BoldLabel ? FW_BOLD : FW_NORMAL));
        const HGDIOBJ old = SelectObject(dc.get(), font.get());
        SIZE size{};
        GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &size);
        const InkedRows ink = InkOf(dc.get(), text, size);
        SelectObject(dc.get(), old);
        EXPECT_LE(size.cx, RoomForText(control.kind, Scale(control.bounds.width, dpi), dpi));
        // Labels draw from their top; buttons and check boxes centre the line.
        const int height = Scale(control.bounds.height, dpi);
        EXPECT_LE(control.kind == Kind::Label || control.kind == Kind::BoldLabel ? ink.bottom : ink.bottom - ink.top,
                  height);
      }
    }
  }
}

// The dialogs wrap their text at half the screen's width: a long path in
// any language's message breaks into lines that stay on the screen.
TEST(TextsFit, DialogsWithALongPathStayOnTheScreen) {
  const std::string path = "C:\\Program Files\\" + std::string(120, 'x') + "\\" + std::string(120, 'y') + ".dll";
  const int halfScreen = GetSystemMetrics(SM_CXSCREEN) / 2;
  ScreenDc dc;
  for (const Language* language : Languages()) {
    const LanguageScope scope(language);
    for (const TextId id : {TextId::ItemNotFound, TextId::RefusedName, TextId::DamagedData, TextId::CannotCreateFile,
                            TextId::UninstallQuestion, TextId::FilesInUse, TextId::DamagedRecord,
                            TextId::CannotRegister}) {
      const std::wstring text = Utf8ToWide(ErrorBoxText(FormatText(id, {path})));
      SCOPED_TRACE(testing::Message() << language->tag << ": " << WideToUtf8(text));
      LOGFONTW dialogFont{};
      dialogFont.lfHeight = -MulDiv(dialog_text::kFontPoints, USER_DEFAULT_SCREEN_DPI, 72);
      wcscpy(dialogFont.lfFaceName, dialog_text::kFontFace);
      const UniqueGdiObject font = CreateLanguageFont(dialogFont);
      const HGDIOBJ old = SelectObject(dc.get(), font.get());
      RECT bounds = {0, 0, halfScreen, 0};
      DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &bounds,
                DT_CALCRECT | dialog_text::kFormat);
      SelectObject(dc.get(), old);
      EXPECT_LE(bounds.right, halfScreen);
      EXPECT_LE(bounds.bottom, GetSystemMetrics(SM_CYSCREEN) / 2);
    }
  }
}
