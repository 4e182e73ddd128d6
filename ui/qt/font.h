// The program's GUI font on Qt.
#pragma once

#include <QFont>
#include <QString>
#include <vector>

namespace ui {

// A caption and the width of the control it must show whole in.
struct CaptionRoom {
  QString caption;
  int width;
};

// The program's GUI font, in a family that has the Chinese characters, sized in pixels so the
// fixed layout holds at any dpi: the largest size up to 9 point at 96 dpi (12 pixels), and 9
// pixels at the least, in which each caption fits its width with a pixel to spare for the ink of
// its last glyph.
QFont FontFitting(const std::vector<CaptionRoom>& captions);

}  // namespace ui
