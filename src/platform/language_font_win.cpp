#include "platform/language_font_win.h"

#include <cwchar>

#include "platform/texts.h"

namespace {

// The height of a font's line (its cell), in pixels.
LONG LineHeight(const LOGFONTW& font) {
  HDC dc = CreateCompatibleDC(nullptr);
  const UniqueGdiObject made(CreateFontIndirectW(&font));
  const HGDIOBJ old = SelectObject(dc, made.get());
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  DeleteDC(dc);
  return metrics.tmHeight;
}

}  // namespace

UniqueGdiObject CreateLanguageFont(LOGFONTW font) {
  if (const Language* language = CurrentLanguage()) {
    if (language->fontCharset != DEFAULT_CHARSET) font.lfCharSet = language->fontCharset;
    if (language->fontFace) {
      // The script's face takes the line of the face the controls were laid
      // out for: East Asian faces carry more room above and below their
      // letters, and in that font's size would lose the bottom of them.
      font.lfHeight = LineHeight(font);
      wcsncpy(font.lfFaceName, language->fontFace, LF_FACESIZE - 1);
    }
  }
  return UniqueGdiObject(CreateFontIndirectW(&font));
}
