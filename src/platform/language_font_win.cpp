#include "platform/language_font_win.h"

#include <cwchar>

#include "platform/texts.h"

UniqueGdiObject CreateLanguageFont(LOGFONTW font) {
  if (const Language* language = CurrentLanguage()) {
    if (language->fontCharset != DEFAULT_CHARSET) font.lfCharSet = language->fontCharset;
    if (language->fontFace) wcsncpy(font.lfFaceName, language->fontFace, LF_FACESIZE - 1);
  }
  return UniqueGdiObject(CreateFontIndirectW(&font));
}
