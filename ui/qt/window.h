// A window of the forms (ui/forms.h) as a Qt top-level widget: every control at its place, with
// its fixed properties, named by its form name.
#pragma once

#include <QFont>
#include <QSize>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>

#include "text/text.h"
#include "ui/forms.h"

namespace ui {

// A top-level window of the program: Esc asks to close it like the close button does, and the
// close request goes to onClose before the window goes away. Ctrl+C that no control took goes to
// onCopy. A window with an owner is modal over it: the owner takes no input while it shows.
class ShellWindow : public QWidget {
 public:
  explicit ShellWindow(QWidget* owner = nullptr);
  std::function<void()> onClose;
  std::function<void()> onCopy;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  bool closing_ = false;
};

// The outer size of the window, and the client area the controls are placed in: the outer size
// less a nominal frame of 6 x 26 pixels (the window manager draws its own frame around it).
QSize OuterSize(const WindowForm& form);
QSize ClientSize(const WindowForm& form);

struct BuiltWindow {
  std::unique_ptr<ShellWindow> window;
  std::map<text::Text, QWidget*> controls;  // by GBK form name; owned by the window
};

// Creates the window of the form and all its controls, hidden, in the font; modal over the owner
// when there is one.
BuiltWindow MakeWindow(const WindowForm& form, const QFont& font, QWidget* owner);

}  // namespace ui
