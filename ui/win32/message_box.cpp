#include "ui/win32/message_box.h"

#include <windows.h>

#include "ui/win32/gbk.h"

namespace ui {

namespace {

UINT ToolkitIcon(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::Error:
      return MB_ICONERROR;
    case BoxIcon::Information:
      return MB_ICONINFORMATION;
    case BoxIcon::None:
      break;
  }
  return 0;
}

}  // namespace

void ShowMessageBox(const text::Text& message, BoxIcon icon, const text::Text& caption) {
  // No owner: task-modal disables every window of the program while the box is shown. The
  // window that was active gets the focus back afterwards, as it would from an owned box.
  HWND active = GetActiveWindow();
  MessageBoxW(nullptr, GbkToWide(message).c_str(), GbkToWide(caption).c_str(),
              MB_OK | MB_TASKMODAL | ToolkitIcon(icon));
  if (active != nullptr && IsWindow(active) && IsWindowVisible(active)) {
    SetForegroundWindow(active);
    SetActiveWindow(active);
  }
}

}  // namespace ui
