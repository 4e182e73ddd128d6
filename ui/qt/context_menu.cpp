#include "ui/qt/context_menu.h"

#include <QMenu>

#include "ui/qt/gbk.h"

namespace ui {

// Shows a modal QMenu of the captions at a screen point and maps the chosen action back to its
// position in captions.
std::optional<int> ShowContextMenu(QWidget* window, std::span<const text::Text> captions,
                                   const QPoint& at) {
  QMenu menu(window);
  for (const text::Text& caption : captions) menu.addAction(GbkToQString(caption));
  const QAction* chosen = menu.exec(at);
  // Null when the menu is dismissed without a choice.
  if (chosen == nullptr) return std::nullopt;
  // Actions are added in caption order, so the action index equals the caption index.
  const auto index = menu.actions().indexOf(chosen);
  return index < 0 ? std::nullopt : std::optional<int>(static_cast<int>(index));
}

}  // namespace ui
