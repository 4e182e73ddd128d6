/*
 * Shows a single-OK QMessageBox with text converted from GBK, program icon kinds mapped to Qt's
 * and CR LF turned into LF, then blocks in exec until closed.
 */
#include "ui/qt/message_box.h"

#include <QMessageBox>

#include "ui/qt/gbk.h"

namespace ui {

namespace {

QMessageBox::Icon ToolkitIcon(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::Error:
      return QMessageBox::Critical;
    case BoxIcon::Information:
      return QMessageBox::Information;
    case BoxIcon::None:
      break;
  }
  // BoxIcon::None shows no icon.
  return QMessageBox::NoIcon;
}

}  // namespace

void ShowMessageBox(const text::Text& message, BoxIcon icon, const text::Text& caption) {
  QString shown = GbkToQString(message);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QMessageBox box(ToolkitIcon(icon), GbkToQString(caption), shown, QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();
}

}  // namespace ui
