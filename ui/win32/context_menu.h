// A list's context menu over the system's popup menu.
#pragma once

#include <windows.h>

#include <optional>
#include <span>

#include "text/text.h"

namespace ui {

// A popup menu of the captions at the point of the screen, owned by the window, until the
// student chooses an item or dismisses it; the index of the item chosen.
std::optional<int> ShowContextMenu(HWND owner, std::span<const text::Text> captions, POINT at);

}  // namespace ui
