// The message box over the system's MessageBox.
#pragma once

#include "text/text.h"
#include "ui/shell_base.h"

namespace ui {

// A box with one OK button and the icon, no owner, modal for the whole program; returns when it
// is closed.
void ShowMessageBox(const text::Text& message, BoxIcon icon, const text::Text& caption);

}  // namespace ui
