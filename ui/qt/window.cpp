/*
 * Builds a top-level window from a WindowForm. MakeWindow creates a ShellWindow, sets its font and
 * sets its fixed size to the form's outer size less a nominal frame. It then creates each control
 * under its parent at the form's place and records it by form name. ShellWindow turns Esc into a
 * close, passes an unhandled copy shortcut to onCopy, and passes only the first close request to
 * onClose.
 */
#include "ui/qt/window.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include "ui/qt/controls.h"
#include "ui/qt/gbk.h"

namespace ui {
namespace {

constexpr int kFrameWidth = 6;
// A form 400 x 300 outside gives a client area of 394 x 274.
constexpr int kFrameHeight = 26;

}  // namespace

ShellWindow::ShellWindow(QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  // Window modality blocks input to the owner while this window shows.
  if (owner != nullptr) setWindowModality(Qt::WindowModal);
}

void ShellWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  // This is reached only when the focused control did not take the copy shortcut itself.
  if (event->matches(QKeySequence::Copy)) {
    if (onCopy) onCopy();
    return;
  }
  QWidget::keyPressEvent(event);
}

void ShellWindow::closeEvent(QCloseEvent* event) {
  // A close request while the first one is still being handled changes nothing.
  if (!closing_) {
    // closing_ is never reset, so a later close event is accepted without calling onClose again.
    closing_ = true;
    if (onClose) onClose();
  }
  event->accept();
}

QSize OuterSize(const WindowForm& form) {
  return QSize(form.outerWidth, form.outerHeight);
}

QSize ClientSize(const WindowForm& form) {
  return OuterSize(form) - QSize(kFrameWidth, kFrameHeight);
}

BuiltWindow MakeWindow(const WindowForm& form, const QFont& font, QWidget* owner) {
  BuiltWindow built;
  built.window = std::make_unique<ShellWindow>(owner);
  ShellWindow* top = built.window.get();
  top->setFont(font);
  top->setFixedSize(ClientSize(form));
  top->setObjectName(
      QString::fromLatin1(form.name.data(), static_cast<qsizetype>(form.name.size())));
  SetControlText(top, text::Text(form.title));
  for (const ControlForm& control : form.controls) {
    // A parent must come earlier in form.controls; otherwise at throws std::out_of_range.
    QWidget* parent = control.parent.empty() ? top : built.controls.at(text::Text(control.parent));
    QWidget* widget = CreateControl(control, parent);
    widget->setObjectName(GbkToQString(text::Text(control.name)));
    widget->setGeometry(control.place.x, control.place.y, control.place.width,
                        control.place.height);
    if (!control.accessibleName.empty()) {
      widget->setAccessibleName(GbkToQString(text::Text(control.accessibleName)));
    }
    SetControlText(widget, text::Text(control.caption));
    // emplace keeps the first widget when a name repeats; the later one still exists as a child
    // but is not in the map.
    built.controls.emplace(control.name, widget);
  }
  return built;
}

}  // namespace ui
