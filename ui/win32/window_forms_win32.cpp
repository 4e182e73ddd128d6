/*
 * Reads a window's outer size at 96 DPI from its form.
 */
#include "ui/win32/window_forms_win32.h"

namespace ui {

SIZE OuterSize(Window window) {
  const WindowForm& form = FormOf(window);
  return SIZE{form.outerWidth, form.outerHeight};
}

}  // namespace ui
