/*
 * Creates the Qt widget for each control kind of a form, with small subclasses for edit-key
 * forwarding, star-masked passwords and a check box whose text stands left of its box.
 * SetControlText and ControlText move GBK text in and out of widgets. They record the bytes last
 * set and what they displayed as, so unchanged text reads back as the exact bytes given, even
 * where the GBK-to-Unicode round trip would differ.
 */
#include "ui/qt/controls.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <climits>

#include "ui/qt/course_list.h"
#include "ui/qt/gbk.h"
#include "ui/qt/key_codes.h"

namespace ui {

namespace {

Qt::Alignment HorizontalAlignment(const ControlForm& form) {
  return form.alignment == Alignment::Centre ? Qt::AlignHCenter : Qt::AlignLeft;
}

}  // namespace

// Applies only the kind's fixed styles and the password flag; returns null only for a kind missing
// from the switch.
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
      // Raises Qt's default length limit so the edit box takes input of any length.
      edit->setMaxLength(INT_MAX);
      edit->setFrame(true);
      QPalette colours = edit->palette();
      colours.setColor(QPalette::Base, Qt::white);
      edit->setPalette(colours);
      if (form.password) {
        // Parented to the edit so the style is deleted with it.
        auto* style = new StarPasswordStyle;
        style->setParent(edit);
        edit->setStyle(style);
        edit->setEchoMode(QLineEdit::Password);
      }
      return edit;
    }
    case ControlKind::Button: {
      auto* button = new QPushButton(parent);
      button->setAutoDefault(false);
      button->setDefault(false);
      return button;
    }
    case ControlKind::CheckBox: {
      auto* box = new LeftTextCheckBox(parent);
      box->setLayoutDirection(Qt::RightToLeft);
      box->setChecked(false);
      return box;
    }
    case ControlKind::List:
      return new CourseList(parent, form);
  }
  return nullptr;
}

void EditBox::keyPressEvent(QKeyEvent* event) {
  // A held key reports its first press only: holding Enter while the server is slow must not
  // start a new login with every repeat.
  if (onKeyDown && !event->isAutoRepeat()) {
    onKeyDown(VirtualKeyCode(*event), ModifierBits(event->modifiers()));
  }
  QLineEdit::keyPressEvent(event);
}

int StarPasswordStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                 QStyleHintReturn* returnData) const {
  // Masks with '*' and with no delay, so the last typed character is never shown briefly.
  if (hint == SH_LineEdit_PasswordCharacter) return '*';
  if (hint == SH_LineEdit_PasswordMaskDelay) return 0;
  return QProxyStyle::styleHint(hint, option, widget, returnData);
}

// Draws the box where the right-to-left style places it, then centres the text in the space left
// of the box. The focus frame hugs the text, widened by one pixel on each side and clipped to that
// space.
void LeftTextCheckBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.direction = Qt::RightToLeft;  // the box at the right end

  QStyleOptionButton box = option;
  box.rect = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
  painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, box);

  QRect room = rect();
  room.setRight(box.rect.left() - 1);
  const int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
  painter.drawItemText(room, flags, option.palette, isEnabled(), text(), QPalette::WindowText);
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = fontMetrics().boundingRect(room, flags, text()).adjusted(-1, 0, 1, 0) & room;
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

// The whole control, text included, toggles the box when clicked.
bool LeftTextCheckBox::hitButton(const QPoint& pos) const {
  return rect().contains(pos);
}

namespace {

// Dynamic properties holding the last bytes set from the program and what they showed as.
constexpr const char* kSetBytes = "cxSetBytes";
constexpr const char* kSetShown = "cxSetShown";

// The window title is tested first, and QAbstractButton covers both push buttons and check boxes.
// Other controls give an empty string.
QString ShownText(const QWidget* control) {
  if (control->isWindow()) return control->windowTitle();
  if (const auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
  if (const auto* label = qobject_cast<const QLabel*>(control)) return label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
  if (const auto* group = qobject_cast<const QGroupBox*>(control)) return group->title();
  return {};
}

}  // namespace

void SetControlText(QWidget* control, const text::Text& value) {
  const QString shown = GbkToQString(value);
  if (control->isWindow()) {
    control->setWindowTitle(shown);
  } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    edit->setText(shown);
  } else if (auto* label = qobject_cast<QLabel*>(control)) {
    label->setText(shown);
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    button->setText(shown);
  } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
    group->setTitle(shown);
  } else {
    return;  // a control without a text (the course list)
  }
  // Both properties are stored only for controls that took the text.
  control->setProperty(kSetBytes, QByteArray(value.data(), static_cast<qsizetype>(value.size())));
  control->setProperty(kSetShown, ShownText(control));
}

// Returns the stored bytes only while the widget still shows what it showed right after they were
// set. Once the student edits it, the shown text is converted back to GBK.
text::Text ControlText(const QWidget* control) {
  const QString shown = ShownText(control);
  const QVariant bytes = control->property(kSetBytes);
  if (bytes.isValid() && control->property(kSetShown).toString() == shown) {
    return bytes.toByteArray().toStdString();
  }
  return QStringToGbk(shown);
}

}  // namespace ui
