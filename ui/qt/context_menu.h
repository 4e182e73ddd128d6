// A list's context menu over QMenu.
#pragma once

#include <QPoint>
#include <QWidget>
#include <optional>
#include <span>

#include "text/text.h"

namespace ui {

// A popup menu of the captions at the point of the screen, in the window's font, until the
// student chooses an item or dismisses it; the index of the item chosen.
std::optional<int> ShowContextMenu(QWidget* window, std::span<const text::Text> captions,
                                   const QPoint& at);

}  // namespace ui
