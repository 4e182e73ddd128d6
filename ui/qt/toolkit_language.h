// The toolkit's own texts in Chinese, whatever the system's language: the buttons and labels of
// Qt's dialogs, and the types, dates and sizes its file list shows.
#pragma once

#include <QTranslator>

namespace ui {

// The language the program speaks to the toolkit: Chinese as written in China (zh_CN).
QLocale ProgramLocale();

// Qt's Chinese translation (qtbase_zh_CN from qt6-translations-l10n) and the few texts it lacks:
// the file types of QAbstractFileIconProvider ("Folder" and its kin).
class ToolkitTranslator : public QTranslator {
 public:
  // Loads the translation; without its file only the texts this class adds are Chinese.
  ToolkitTranslator();

  QString translate(const char* context, const char* sourceText, const char* disambiguation,
                    int n) const override;
  bool isEmpty() const override { return false; }
};

}  // namespace ui
