/*
 * Fills an OPENFILENAMEW for the system's common save dialog and returns the path the student
 * chose.
 */
#include "ui/win32/save_dialog.h"

#include <commdlg.h>

#include <algorithm>
#include <string>

#include "ui/win32/gbk.h"

namespace ui {

std::optional<std::filesystem::path> AskSaveFile(const text::Text& proposedName, HWND owner) {
  std::wstring file(32768, L'\0');
  const std::wstring proposed = GbkToWide(proposedName);
  // The copy stops one character short of the buffer, which is all zeros, so the name keeps a
  // terminator; a longer name is cut.
  proposed.copy(file.data(), std::min(proposed.size(), file.size() - 1));
  // One entry; the string ends in two zero characters (the second is the terminator).
  std::wstring filter = GbkToWide("Html网页文件");
  filter += L'\0';
  filter += L"*.html";
  filter += L'\0';

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrDefExt = L"html";
  dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  if (!GetSaveFileNameW(&dialog)) return std::nullopt;
  // The dialog writes the path zero-terminated into file; c_str stops there, leaving out the
  // unused zeros.
  return std::filesystem::path(file.c_str());
}

}  // namespace ui
