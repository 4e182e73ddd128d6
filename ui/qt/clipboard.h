// The clipboard over QClipboard.
#pragma once

#include "text/text.h"

namespace ui {

// Puts the GBK text on the system's clipboard as Unicode text.
void PutOnClipboard(const text::Text& gbk);

}  // namespace ui
