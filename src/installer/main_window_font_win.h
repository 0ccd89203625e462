// The main window's font at a DPI: what its controls show their texts in,
// and what the tests measure them with.
#pragma once

#include <windows.h>

#include <cwchar>

#include "installer/main_window_design.h"

namespace main_window {

inline LOGFONTW FontOf(int dpi, int weight) {
  LOGFONTW font{};
  font.lfHeight = -MulDiv(kFontPoints, dpi, 72);
  font.lfWeight = weight;
  font.lfCharSet = DEFAULT_CHARSET;
  // TrueType first: the bitmap cut of this face neither scales nor bolds.
  font.lfOutPrecision = OUT_TT_PRECIS;
  font.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
  wcsncpy(font.lfFaceName, kFontFace, LF_FACESIZE - 1);
  return font;
}

}  // namespace main_window
