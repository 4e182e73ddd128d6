// Key codes as the program's key-down routines see them. Win32 hands over the virtual key codes
// themselves; only the modifier state is read here.
#pragma once

namespace ui {

// The kModifier bits of the modifier keys held now (as of the message being handled).
int ModifierBits();

}  // namespace ui
