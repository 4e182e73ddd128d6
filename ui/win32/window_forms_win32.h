// The sizes of the windows of the forms (ui/forms.h) in the Win32 shell's terms.
#pragma once

#include <windows.h>

#include "ui/forms.h"

namespace ui {

// The window's outer size (frame included) at 96 DPI.
SIZE OuterSize(Window window);

}  // namespace ui
