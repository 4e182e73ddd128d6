// The program's GUI font on Qt.
#pragma once

#include <QFont>
#include <vector>

#include "text/text.h"

namespace ui {

// The width of the six result labels of the grade window (标签1 to 标签6).
inline constexpr int kResultLabelWidth = 224;

// The widest captions the result labels can get from realistic data: each of the six prefixes
// with the widest values (13 significant digits of GPAs and averages, "无").
const std::vector<text::Text>& WidestResultCaptions();

// The program's GUI font, in a family that has the Chinese characters, sized in pixels so the
// fixed layout holds at any dpi: chosen from its metrics as the largest size up to 9 point at
// 96 dpi (12 pixels) in which each of the widest result captions fits its label.
QFont ProgramFont();

}  // namespace ui
