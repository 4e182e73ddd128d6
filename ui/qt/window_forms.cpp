/*
 * Builds the program's windows from their forms by Window value and chooses the program font.
 * CreateControl maps each ControlKind to a configured Qt widget. BuildWindow creates an unowned
 * ShellWindow sized to ClientSize, then each control under its parent, placed and captioned from
 * the form. ProgramFont is computed once: it measures every caption of WidestResultCaptions and
 * takes the largest pixel size at which the widest fits kResultLabelWidth.
 */
#include "ui/qt/window_forms.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <climits>
#include <iterator>
#include <span>

#include "ui/qt/course_list.h"
#include "ui/qt/gbk.h"

namespace ui {
namespace {

constexpr int kFrameWidth = 6;
constexpr int kFrameHeight = 26;

// Only Centre centres; every other alignment is left.
Qt::Alignment HorizontalAlignment(const ControlForm& form) {
  return form.alignment == Alignment::Centre ? Qt::AlignHCenter : Qt::AlignLeft;
}

QWidget* CreateControl(const ControlForm& form, QWidget* parent) {
  switch (form.kind) {
    case ControlKind::GroupBox: {
      auto* group = new QGroupBox(parent);
      group->setAlignment(HorizontalAlignment(form));
      group->setFlat(false);
      return group;
    }
    case ControlKind::Label: {
      auto* label = new QLabel(parent);
      label->setTextFormat(Qt::PlainText);
      label->setWordWrap(false);
      label->setAlignment(HorizontalAlignment(form) | Qt::AlignVCenter);
      return label;
    }
    case ControlKind::EditBox: {
      auto* edit = new EditBox(parent);
      // INT_MAX lifts QLineEdit's default length limit of 32767 characters.
      edit->setMaxLength(INT_MAX);
      edit->setFrame(true);
      // The text area is white whatever the style's palette gives.
      QPalette colours = edit->palette();
      colours.setColor(QPalette::Base, Qt::white);
      edit->setPalette(colours);
      if (form.password) {
        // setStyle does not take ownership, so the style is parented to the edit box and deleted
        // with it.
        auto* style = new StarPasswordStyle;
        style->setParent(edit);
        edit->setStyle(style);
        edit->setEchoMode(QLineEdit::Password);
      }
      return edit;
    }
    case ControlKind::Button: {
      auto* button = new QPushButton(parent);
      // Neither default nor auto-default, so no push button is tied to the Enter key.
      button->setAutoDefault(false);
      button->setDefault(false);
      return button;
    }
    case ControlKind::CheckBox: {
      auto* box = new LeftTextCheckBox(parent);
      // Right-to-left direction puts the caption to the left of the box.
      box->setLayoutDirection(Qt::RightToLeft);
      box->setChecked(false);
      return box;
    }
    case ControlKind::List:
      return new CourseList(parent, form);
  }
  // Reached only for a kind outside the listed enumerators.
  return nullptr;
}

}  // namespace

QSize OuterSize(Window window) {
  const WindowForm& form = FormOf(window);
  return QSize(form.outerWidth, form.outerHeight);
}

QSize ClientSize(Window window) {
  // The same nominal 6 x 26 frame as in window.cpp.
  return OuterSize(window) - QSize(kFrameWidth, kFrameHeight);
}

const std::vector<text::Text>& WidestResultCaptions() {
  // The six result prefixes, each with the widest values realistic data give it: 13
  // significant digits of a GPA or an average from 0.001 up (a lower one would need a list whose
  // credits are a thousand times those of its only passed course), an average of 10 or more,
  // and the "无" of a quotient that is no number.
  static const std::vector<text::Text> captions = [] {
    // Six prefixes times seven values give 42 captions to measure.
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
    // A list of families, in order of preference, that have the Chinese characters.
    font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("Noto Sans SC"), QStringLiteral("SimSun")});
    constexpr int kLargest = 12, kSmallest = 9;
    // Tries 12, 11, 10 and 9 pixels and stops at the first size that fits. If none fits, the loop
    // ends with 9 pixels still set. For example, a widest advance of 220 at 12 pixels gives 221 ≤
    // 224, so 12 is kept; an advance of 224 gives 225, so 11 is tried.
    for (int pixels = kLargest; pixels >= kSmallest; --pixels) {
      font.setPixelSize(pixels);
      const QFontMetrics metrics(font);
      int widest = 0;
      for (const text::Text& caption : WidestResultCaptions()) {
        widest = std::max(widest, metrics.horizontalAdvance(GbkToQString(caption)));
      }
      // The extra pixel leaves room for ink of the last glyph that reaches past its advance.
      if (widest + 1 <= kResultLabelWidth) break;
    }
    return font;
  }();
  return chosen;
}

BuiltWindow BuildWindow(Window window) {
  const WindowForm& form = FormOf(window);
  BuiltWindow built;
  // No owner, so this window is never modal; its font is always ProgramFont.
  built.window = std::make_unique<ShellWindow>();
  ShellWindow* top = built.window.get();
  top->setFont(ProgramFont());
  top->setFixedSize(ClientSize(window));
  top->setObjectName(
      QString::fromLatin1(form.name.data(), static_cast<qsizetype>(form.name.size())));
  SetControlText(top, text::Text(form.title));
  for (const ControlForm& control : form.controls) {
    // As in MakeWindow, a parent control must already be built, or at throws.
    QWidget* parent = control.parent.empty() ? top : built.controls.at(text::Text(control.parent));
    QWidget* widget = CreateControl(control, parent);
    widget->setObjectName(GbkToQString(text::Text(control.name)));
    widget->setGeometry(control.place.x, control.place.y, control.place.width,
                        control.place.height);
    if (!control.accessibleName.empty()) {
      widget->setAccessibleName(GbkToQString(text::Text(control.accessibleName)));
    }
    SetControlText(widget, text::Text(control.caption));
    built.controls.emplace(control.name, widget);
  }
  return built;
}

}  // namespace ui
