// startup_floor: what any Qt Widgets program pays to show the login window: a bare window of the
// login window's size and title with the form's controls as stock widgets at their places, with
// their Chinese captions, shown centred. The session benchmark starts it the way it starts the
// program and times both to the window's map. Not part of the program.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <map>
#include <string_view>

#include "ui/forms.h"
#include "ui/qt/gbk.h"
#include "ui/qt/window.h"

namespace {

QWidget* StockWidget(const ui::ControlForm& control, QWidget* parent) {
  const QString caption = ui::GbkToQString(text::Text(control.caption));
  switch (control.kind) {
    case ui::ControlKind::GroupBox:
      return new QGroupBox(caption, parent);
    case ui::ControlKind::Label:
      return new QLabel(caption, parent);
    case ui::ControlKind::EditBox: {
      auto* edit = new QLineEdit(parent);
      if (control.password) edit->setEchoMode(QLineEdit::Password);
      return edit;
    }
    case ui::ControlKind::Button:
      return new QPushButton(caption, parent);
    default:
      return new QWidget(parent);  // the login window has no other kind
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const ui::WindowForm& form = ui::FormOf(ui::Window::Login);
  QWidget window;
  window.setWindowTitle(ui::GbkToQString(text::Text(form.title)));
  window.setFixedSize(ui::ClientSize(form));
  std::map<std::string_view, QWidget*> made;
  for (const ui::ControlForm& control : form.controls) {
    QWidget* parent = control.parent.empty() ? &window : made.at(control.parent);
    QWidget* widget = StockWidget(control, parent);
    widget->setGeometry(control.place.x, control.place.y, control.place.width,
                        control.place.height);
    made[control.name] = widget;
  }
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const QSize outer = ui::OuterSize(form);
  window.move((screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2);
  window.show();
  return application.exec();
}
