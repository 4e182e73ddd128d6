// The save dialog of 通用对话框1 over Qt's own file dialog: always the widget dialog,
// in Chinese, opening in the student's documents folder.
#pragma once

#include <QFileDialog>
#include <QIdentityProxyModel>
#include <QString>
#include <filesystem>
#include <optional>

#include "text/text.h"

namespace ui {

// Asks for the file to save to (filter "Html网页文件 (*.html)", default suffix html, asks before
// replacing), preset with the proposed name; modal for the whole program. The chosen path, or
// nothing when cancelled.
std::optional<std::filesystem::path> AskSaveFile(const text::Text& proposedName);

// Where the dialog opens: the student's documents folder (XDG_DOCUMENTS_DIR, by default
// ~/Documents) when it exists, else the home folder; never the program's folder, which an
// installed program cannot write into.
QString StartFolder();

// The file list's size, type and date columns as a Chinese system shows them: QFileSystemModel
// writes sizes and dates in the system's locale, which need not be Chinese.
class ChineseFileDetails : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex& index, int role) const override;
};

// Qt's widget file dialog, requested explicitly (a desktop's platform theme must not swap in
// its own: the folder check below, the translations and the no-settings rule rely on this
// one). Like the system's, it does not accept a path whose folder does not exist.
class SaveDialog : public QFileDialog {
 public:
  SaveDialog();
  void accept() override;

 protected:
  // Widens the size, type and date columns of the detail view so their Chinese texts show whole.
  void showEvent(QShowEvent* event) override;

 private:
  bool sized_ = false;
};

}  // namespace ui
