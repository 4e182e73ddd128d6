/*
 * Converts GBK text to a QString and places it on the system clipboard.
 */
#include "ui/qt/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "ui/qt/gbk.h"

namespace ui {

void PutOnClipboard(const text::Text& gbk) {
  QGuiApplication::clipboard()->setText(GbkToQString(gbk), QClipboard::Clipboard);
}

}  // namespace ui
