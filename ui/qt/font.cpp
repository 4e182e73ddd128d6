#include "ui/qt/font.h"

#include <QFontMetrics>
#include <QStringList>
#include <algorithm>

#include "ui/qt/gbk.h"

namespace ui {

const std::vector<text::Text>& WidestResultCaptions() {
  // The six result prefixes, each with the widest values realistic data give it: 13
  // significant digits of a GPA or an average from 0.001 up (a lower one would need a list whose
  // credits are a thousand times those of its only passed course), an average of 10 or more,
  // and the "无" of a quotient that is no number.
  static const std::vector<text::Text> captions = [] {
    const char* const prefixes[] = {"您的必修加权平均分：",   "您的全科加权平均分：",
                                    "选择科目加权平均分：",   "您的必修加权学分绩点：",
                                    "您的全科加权学分绩点：", "选择科目加权学分绩点："};
    const char* const values[] = {"0.006289308176101",
                                  "0.06315789473684",
                                  "0.6315789473684",
                                  "83.33333333333",
                                  "3.456789012345",
                                  "100",
                                  "无"};
    std::vector<text::Text> all;
    for (const char* prefix : prefixes) {
      for (const char* value : values) all.push_back(text::Text(prefix) + value);
    }
    return all;
  }();
  return captions;
}

QFont ProgramFont() {
  // The largest size, 9 point at 96 dpi (12 pixels) at most, in which every result caption fits
  // its label with a pixel to spare for the ink of the last glyph; the layout stays the form's.
  static const QFont chosen = [] {
    QFont font;
    font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("Noto Sans SC"), QStringLiteral("SimSun")});
    constexpr int kLargest = 12, kSmallest = 9;
    for (int pixels = kLargest; pixels >= kSmallest; --pixels) {
      font.setPixelSize(pixels);
      const QFontMetrics metrics(font);
      int widest = 0;
      for (const text::Text& caption : WidestResultCaptions()) {
        widest = std::max(widest, metrics.horizontalAdvance(GbkToQString(caption)));
      }
      if (widest + 1 <= kResultLabelWidth) break;
    }
    return font;
  }();
  return chosen;
}

}  // namespace ui
