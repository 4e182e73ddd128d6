// The windows of the program built from their forms (ui/forms.h) as Qt widgets: every control at
// its place, with its fixed properties, named by its form name.
#pragma once

#include <QFont>
#include <QSize>
#include <map>
#include <memory>
#include <vector>

#include "text/text.h"
#include "ui/qt/controls.h"
#include "ui/shell.h"

namespace ui {

// The outer size of each window, and the client area the controls are placed in: the outer size
// less a nominal frame of 6 x 26 pixels (the window manager draws its own frame around it).
QSize OuterSize(Window window);
QSize ClientSize(Window window);

// The width of the six result labels of the grade window (标签1 to 标签6).
inline constexpr int kResultLabelWidth = 224;

// The widest captions the result labels can get from realistic data: each of the six prefixes
// with the widest values (13 significant digits of GPAs and averages, "无").
const std::vector<text::Text>& WidestResultCaptions();

// The program's GUI font, in a family that has the Chinese characters, sized in pixels so the
// fixed layout holds at any dpi: chosen from its metrics as the largest size up to 9 point at
// 96 dpi (12 pixels) in which each of the widest result captions fits its label.
QFont ProgramFont();

struct BuiltWindow {
  std::unique_ptr<ShellWindow> window;
  std::map<text::Text, QWidget*, std::less<>> controls;  // by GBK form name; owned by the window
};

// Creates the window and all its controls, hidden.
BuiltWindow BuildWindow(Window window);

}  // namespace ui
