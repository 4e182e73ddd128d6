#include "ui/qt/shell.h"

#include <QCheckBox>
#include <QFile>
#include <QIcon>
#include <QLocale>
#include <QScreen>
#include <QSettings>
#include <QTimer>

#include "ui/qt/clipboard.h"
#include "ui/qt/context_menu.h"
#include "ui/qt/controls.h"
#include "ui/qt/course_list.h"
#include "ui/qt/gbk.h"
#include "ui/qt/message_box.h"
#include "ui/qt/save_dialog.h"
#include "ui/qt/toolkit_language.h"

namespace ui {
namespace {

// The arguments of the QApplication the shell starts: the program reads no command line.
int g_argc = 1;
char g_programName[] = "chengxi-grades";
char* g_argv[] = {g_programName, nullptr};

}  // namespace

std::unique_ptr<Shell> MakeShell() {
  return std::make_unique<QtShell>();
}

QtShell::QtShell() {
  if (QApplication::instance() == nullptr) {
    ownedApplication_ = std::make_unique<QApplication>(g_argc, g_argv);
  }
  // Run decides when the loop ends: a message box closed while every window is hidden must not
  // end it, and the hidden login window must not keep it going.
  QApplication::setQuitOnLastWindowClosed(false);
  // The program keeps no state between runs: the toolkit's save dialog would remember its folder
  // history in the user's settings. A folder below /dev/null can be neither read nor created.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, "/dev/null/no-settings");
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, "/dev/null/no-settings");
  font_ = FontFitting({});
  QApplication::setFont(font_);
  // The program speaks Chinese: the buttons and texts of the toolkit's own dialogs too
  // ("确定", "保存", "取消" …), and the dates, sizes and types they show, whatever the system's
  // language.
  QLocale::setDefault(ProgramLocale());
  translator_ = std::make_unique<ToolkitTranslator>();
  QCoreApplication::installTranslator(translator_.get());
  // The desktop entry and the icon the package installs (chengxi-grades.desktop, the hicolor
  // theme); a program that is not installed has no icon. Finding the icon reads the theme's index,
  // some milliseconds: it is looked up once the event loop runs, after the first window is on
  // screen.
  QGuiApplication::setDesktopFileName(QStringLiteral("chengxi-grades"));
  QTimer::singleShot(0, QCoreApplication::instance(), [] {
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("chengxi-grades")));
  });
}

void QtShell::SetWidestCaptions(Window window, std::vector<ControlCaption> captions) {
  std::vector<CaptionRoom>& rooms = widestCaptions_[window];
  rooms.clear();
  for (const ControlCaption& c : captions) {
    if (const ControlForm* control = FindControl(window, c.control)) {
      rooms.push_back({GbkToQString(c.caption), control->place.width});
    }
  }
  std::vector<CaptionRoom> all;
  for (const auto& [_, windowRooms] : widestCaptions_) {
    all.insert(all.end(), windowRooms.begin(), windowRooms.end());
  }
  font_ = FontFitting(all);
  QApplication::setFont(font_);
}

QtShell::~QtShell() {
  EndBusy();
  // A window modal over another is its child widget: it goes first, or its owner would take it
  // along and leave it to be destroyed twice.
  const auto destroyOwned = [](BuiltWindow& built) {
    if (built.window && built.window->parentWidget() != nullptr) built.window.reset();
  };
  for (auto& [window, built] : windows_) destroyOwned(built);
  for (BuiltWindow& built : closedWindows_) destroyOwned(built);
  windows_.clear();
  closedWindows_.clear();
  QCoreApplication::removeTranslator(translator_.get());
}

const BuiltWindow* QtShell::Find(Window window) const {
  const auto found = windows_.find(window);
  return found == windows_.end() ? nullptr : &found->second;
}

QWidget* QtShell::WindowWidget(Window window) const {
  const BuiltWindow* built = Find(window);
  return built == nullptr ? nullptr : built->window.get();
}

QWidget* QtShell::Control(Window window, const text::Text& name) const {
  const BuiltWindow* built = Find(window);
  if (built == nullptr) return nullptr;
  const auto found = built->controls.find(name);
  return found == built->controls.end() ? nullptr : found->second;
}

ListOperations* QtShell::FindList(Window window, const text::Text& name) const {
  return dynamic_cast<CourseList*>(Control(window, name));
}

text::Text QtShell::FocusedControl(Window window) const {
  const BuiltWindow* built = Find(window);
  if (built == nullptr) return {};
  const QWidget* focus = built->window->focusWidget();
  for (const auto& [name, widget] : built->controls) {
    if (widget == focus) return name;
  }
  return {};
}

void QtShell::Wire(Window window, BuiltWindow& built) {
  built.window->onClose = [this, window] { Close(window); };
  built.window->onCopy = [this, window] {
    const text::Text control = FocusedControl(window);
    Dispatch([&](EventHandler& h) { h.CopyAsked(window, control); });
  };
  for (const auto& control : built.controls) {
    // Named variables, not a structured binding: Clang 14 cannot capture a binding.
    const text::Text& name = control.first;
    QWidget* widget = control.second;
    if (auto* edit = dynamic_cast<EditBox*>(widget)) {
      edit->onKeyDown = [this, window, name](int keyCode, int modifiers) {
        Dispatch([&](EventHandler& h) { h.KeyDown(window, name, keyCode, modifiers); });
      };
    } else if (auto* list = dynamic_cast<CourseList*>(widget)) {
      list->onToggled = [this](int row, int state) {
        Dispatch([&](EventHandler& h) { h.ListToggled(row, state); });
      };
      list->onContextMenu = [this, window, name](const QPoint& at) {
        OpenContextMenu(window, name, {at.x(), at.y()});
      };
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      QObject::connect(button, &QAbstractButton::clicked, button, [this, window, name] {
        Dispatch([&](EventHandler& h) { h.Clicked(window, name); });
      });
    }
  }
}

std::filesystem::path QtShell::ProgramFolder() const {
  return std::filesystem::path(
      QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
}

void QtShell::BuildWindow(Window window) {
  const std::optional<Window> owner = ModalOwner(window);
  windows_.emplace(window,
                   MakeWindow(FormOf(window), font_, owner ? WindowWidget(*owner) : nullptr));
  Wire(window, windows_.at(window));
}

void QtShell::BringToFront(Window window) {
  QWidget* widget = WindowWidget(window);
  if (widget->isMinimized()) {
    widget->showNormal();
  } else {
    widget->raise();
    widget->activateWindow();
  }
}

void QtShell::ShowCentred(Window window) {
  QWidget* widget = WindowWidget(window);
  const QScreen* primary = QGuiApplication::primaryScreen();
  const QRect screen = primary != nullptr ? primary->geometry() : QRect(0, 0, 0, 0);
  const QSize outer = OuterSize(FormOf(window));
  widget->move(screen.x() + (screen.width() - outer.width()) / 2,
               screen.y() + (screen.height() - outer.height()) / 2);
  widget->show();
  widget->raise();
  widget->activateWindow();
}

void QtShell::AskToClose(Window window) {
  WindowWidget(window)->close();
}

void QtShell::Unload(Window window) {
  // The window itself hides once its close event returns.
  const auto found = windows_.find(window);
  closedWindows_.push_back(std::move(found->second));
  windows_.erase(found);
}

bool QtShell::IsLoaded(Window window) const {
  return Find(window) != nullptr;
}

text::Text QtShell::GetText(Window window, const text::Text& control) const {
  const QWidget* widget = control.empty() ? WindowWidget(window) : Control(window, control);
  return widget == nullptr ? text::Text() : ControlText(widget);
}

void QtShell::SetText(Window window, const text::Text& control, const text::Text& value) {
  QWidget* widget = control.empty() ? WindowWidget(window) : Control(window, control);
  if (widget != nullptr) SetControlText(widget, value);
}

bool QtShell::IsVisible(Window window) const {
  const QWidget* widget = WindowWidget(window);
  return widget != nullptr && widget->isVisible();
}

void QtShell::SetVisible(Window window, bool visible) {
  if (QWidget* widget = WindowWidget(window)) widget->setVisible(visible);
}

bool QtShell::IsSelectAllTicked() const {
  const auto* box =
      static_cast<const QCheckBox*>(Control(Window::Grade, text::Text(kSelectAllBox)));
  return box != nullptr && box->isChecked();
}

void QtShell::SetSelectAllTicked(bool ticked) {
  // setChecked emits toggled, never clicked: no event for the program.
  if (auto* box = static_cast<QCheckBox*>(Control(Window::Grade, text::Text(kSelectAllBox)))) {
    box->setChecked(ticked);
  }
}

void QtShell::CopyToClipboard(const text::Text& value) {
  PutOnClipboard(value);
}

std::optional<int> QtShell::ShowMenu(Window window, std::span<const text::Text> captions,
                                     ScreenPoint at) {
  return ShowContextMenu(WindowWidget(window), captions, QPoint(at.x, at.y));
}

void QtShell::ShowBox(const text::Text& message, BoxIcon icon, const text::Text& caption) {
  ShowMessageBox(message, icon, caption);
}

std::optional<std::filesystem::path> QtShell::ShowSaveDialog(const text::Text& proposedName) {
  return AskSaveFile(proposedName);
}

void QtShell::HandlePendingEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool QtShell::HandleNextEvents() {
  QEventLoop loop;
  runLoop_ = &loop;
  loop.exec();
  runLoop_ = nullptr;
  return true;
}

void QtShell::WakeRun() {
  if (runLoop_ != nullptr) runLoop_->exit();
}

void QtShell::ShowWaitCursor(bool shown) {
  if (shown) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

}  // namespace ui
