// The clipboard over the system's clipboard.
#pragma once

#include <windows.h>

#include "text/text.h"

namespace ui {

// Puts the GBK text on the clipboard as CF_UNICODETEXT (Windows offers it as ANSI text too), for
// the window that copies it.
void PutOnClipboard(const text::Text& gbk, HWND owner);

}  // namespace ui
