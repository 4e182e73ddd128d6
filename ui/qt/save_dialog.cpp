/*
 * Shows a Chinese save dialog for HTML files and returns the chosen path. AskSaveFile sets up a
 * SaveDialog, runs it modally and converts the first selected file to a filesystem path.
 * SaveDialog forces Qt's widget dialog, opens in StartFolder and puts ChineseFileDetails over the
 * dialog's file system model, so size and date cells are formatted with ProgramLocale. On its
 * first show it widens the size, type and date columns to fit sample texts. Its accept refuses a
 * path whose folder does not exist.
 */
#include "ui/qt/save_dialog.h"

#include <QDateTime>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTreeView>

#include "ui/qt/gbk.h"
#include "ui/qt/toolkit_language.h"

namespace ui {

QString StartFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // isEmpty covers a documents location that cannot be found; isDir rejects one that is set but
  // absent.
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  return QDir::homePath();
}

QVariant ChineseFileDetails::data(const QModelIndex& index, int role) const {
  enum Column { kName, kSize, kType, kDate };
  const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
  // Only the display text of the size and date columns is reformatted. Other roles, the name and
  // type columns, and a source that is not a QFileSystemModel pass through unchanged.
  if (role != Qt::DisplayRole || files == nullptr || index.column() == kName ||
      index.column() == kType) {
    return QIdentityProxyModel::data(index, role);  // the type: Chinese through the translator
  }
  // QFileSystemModel's isDir, size and lastModified take source indexes, so the proxy index is
  // mapped first.
  const QModelIndex source = mapToSource(index);
  const QLocale chinese = ProgramLocale();
  if (index.column() == kSize) {
    // A folder keeps the source model's own size text.
    if (files->isDir(source)) return QIdentityProxyModel::data(index, role);
    return chinese.formattedDataSize(files->size(source));
  }
  if (index.column() == kDate) {
    return chinese.toString(files->lastModified(source), QLocale::ShortFormat);
  }
  return QIdentityProxyModel::data(index, role);
}

SaveDialog::SaveDialog() {
  setOption(QFileDialog::DontUseNativeDialog, true);
  setProxyModel(new ChineseFileDetails(this));
  setDirectory(StartFolder());
  // Room for the detail view's columns with their Chinese texts beside the file names.
  resize(sizeHint().expandedTo(QSize(720, 440)));
}

void SaveDialog::showEvent(QShowEvent* event) {
  QFileDialog::showEvent(event);
  auto* view = findChild<QTreeView*>(QStringLiteral("treeView"));
  // sized_ makes the widening happen once per dialog, so later shows keep the user's column
  // widths. Without a "treeView" child nothing is done and sized_ stays false, so the next show
  // tries again.
  if (view == nullptr || sized_) return;
  sized_ = true;
  const QLocale chinese = ProgramLocale();
  const QFontMetrics metrics(view->font());
  // Two average characters plus 8 pixels of cell margin; an average width of 6 pixels gives 20.
  const int padding = 2 * metrics.averageCharWidth() + 8;
  const QString widest[] = {
      chinese.formattedDataSize(1023 * 1024 + 1023),  // "1,023.99 KiB"
      QString::fromUtf16(u"HTML 文档"),
      chinese.toString(QDateTime(QDate(2024, 12, 28), QTime(23, 58)), QLocale::ShortFormat)};
  // Columns 1 to 3 (size, type, date) take widest[0] to widest[2]; a section only grows, never
  // shrinks.
  for (int column = 1; column <= 3; ++column) {
    const int needed = metrics.horizontalAdvance(widest[column - 1]) + padding;
    if (view->header()->sectionSize(column) < needed) view->header()->resizeSection(column, needed);
  }
}

void SaveDialog::accept() {
  const QStringList files = selectedFiles();
  // Only the folder of the first selected file is checked. When it is missing, the warning shows
  // and QFileDialog::accept is skipped, so the dialog stays open.
  if (!files.isEmpty() && !QFileInfo(files.first()).dir().exists()) {
    QMessageBox::warning(this, windowTitle(), GbkToQString("路径不存在。\n请检查路径是否正确。"));
    return;
  }
  QFileDialog::accept();
}

std::optional<std::filesystem::path> AskSaveFile(const text::Text& proposedName) {
  SaveDialog dialog;  // the widget dialog, in the documents folder
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(GbkToQString("Html网页文件 (*.html)"));
  dialog.setDefaultSuffix(QStringLiteral("html"));
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  dialog.selectFile(GbkToQString(proposedName));
  dialog.setWindowModality(Qt::ApplicationModal);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  // QFile::encodeName gives the path as the local 8-bit bytes of the file system.
  return std::filesystem::path(QFile::encodeName(files.first()).toStdString());
}

}  // namespace ui
