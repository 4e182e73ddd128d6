/*
 * Reads the modifier keys held now into the kModifier bits.
 */
#include "ui/win32/key_codes.h"

#include <windows.h>

#include "ui/shell.h"

namespace ui {

int ModifierBits() {
  int bits = 0;
  // GetKeyState is negative while the key is down, as of the message being handled.
  if (GetKeyState(VK_CONTROL) < 0) bits |= kModifierCtrl;
  if (GetKeyState(VK_SHIFT) < 0) bits |= kModifierShift;
  if (GetKeyState(VK_MENU) < 0) bits |= kModifierAlt;
  return bits;
}

}  // namespace ui
