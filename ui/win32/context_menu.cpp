#include "ui/win32/context_menu.h"

#include <string>

#include "ui/win32/gbk.h"

namespace ui {

std::optional<int> ShowContextMenu(HWND owner, std::span<const text::Text> captions, POINT at) {
  HMENU menu = CreatePopupMenu();
  if (menu == nullptr) return std::nullopt;
  // Item identifiers from 1: TrackPopupMenu returns 0 when nothing is chosen.
  UINT_PTR id = 1;
  for (const text::Text& caption : captions) {
    AppendMenuW(menu, MF_STRING, id++, GbkToWide(caption).c_str());
  }
  // The menu closes when the student clicks elsewhere only while its owner is in front.
  SetForegroundWindow(owner);
  const int chosen = static_cast<int>(TrackPopupMenu(
      menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr));
  DestroyMenu(menu);
  return chosen > 0 ? std::optional<int>(chosen - 1) : std::nullopt;
}

}  // namespace ui
