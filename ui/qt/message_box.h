// The message box over QMessageBox.
#pragma once

#include "text/text.h"
#include "ui/shell_base.h"

namespace ui {

// A box with one OK button and the icon, no owner, modal for the whole program; returns when it
// is closed. The text is plain: CR LF breaks a line, nothing is markup.
void ShowMessageBox(const text::Text& message, BoxIcon icon, const text::Text& caption);

}  // namespace ui
