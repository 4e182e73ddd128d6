// The controls of the forms as Qt widgets, and those that need more than Qt's stock behaviour.
#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QProxyStyle>
#include <QWidget>
#include <functional>

#include "text/text.h"
#include "ui/forms.h"

namespace ui {

// The widget of a control of the forms, in parent, with the fixed properties of its kind and
// form; placed, named and captioned by the caller. The list is a CourseList.
QWidget* CreateControl(const ControlForm& form, QWidget* parent);

// A single-line edit box that reports every key going down before it handles the key itself,
// as a key-down event comes before the character it types.
class EditBox : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;
  std::function<void(int keyCode, int modifiers)> onKeyDown;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// Makes a password box show every character as "*" (the stock style shows a bullet).
class StarPasswordStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override;
};

// A check box with its caption to the left of the box, centred in the room left of it; the whole
// control takes clicks.
class LeftTextCheckBox : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& pos) const override;
};

// A control's text (edit box, label, button, check box, group box caption; a window's title).
// The bytes set from the program come back unchanged while the control still shows them; text
// the student changed is converted from what the control shows.
void SetControlText(QWidget* control, const text::Text& value);
text::Text ControlText(const QWidget* control);

}  // namespace ui
