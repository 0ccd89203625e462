// Fonts for the program's texts. A face the program names (MS Sans Serif,
// MS Shell Dlg) lacks the Arabic and East Asian scripts; asked for in the
// script's character set, Windows maps the request to a face that has it.
#pragma once

#include <windows.h>

#include "platform/unique_handle_win.h"

// The font described, in the character set of the program's language where
// that language needs one of its own.
UniqueGdiObject CreateLanguageFont(LOGFONTW font);
