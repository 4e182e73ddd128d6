/*
 * Tries pixel sizes from 12 down to 9 on one font listing CJK-capable families, stopping at the
 * first size where every caption plus one pixel fits its width; when none fits, 9 stays.
 */
#include "ui/qt/font.h"

#include <QFontMetrics>
#include <QStringList>
#include <algorithm>

namespace ui {

QFont FontFitting(const std::vector<CaptionRoom>& captions) {
  QFont font;
  font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                    QStringLiteral("Noto Sans SC"), QStringLiteral("SimSun")});
  constexpr int kLargest = 12, kSmallest = 9;
  for (int pixels = kLargest; pixels >= kSmallest; --pixels) {
    font.setPixelSize(pixels);
    // With no captions the largest size is kept.
    if (captions.empty()) break;
    const QFontMetrics metrics(font);
    const bool fits = std::all_of(captions.begin(), captions.end(), [&](const CaptionRoom& room) {
      return metrics.horizontalAdvance(room.caption) + 1 <= room.width;
    });
    if (fits) break;
  }
  return font;
}

}  // namespace ui
