// The save dialog of 通用对话框1 over the system's common save dialog.
#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>

#include "text/text.h"

namespace ui {

// Asks for the file to save to (filter "Html网页文件|*.html", default extension html, asks before
// replacing, the folder must exist, no read-only box), preset with the proposed name; the owner
// is disabled while it is open. The chosen path, or nothing when cancelled.
std::optional<std::filesystem::path> AskSaveFile(const text::Text& proposedName, HWND owner);

}  // namespace ui
