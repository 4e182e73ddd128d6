#include "ui/qt/toolkit_language.h"

#include <QLibraryInfo>
#include <QLocale>
#include <cstring>

namespace ui {

QLocale ProgramLocale() {
  return QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China);
}

ToolkitTranslator::ToolkitTranslator() {
  static_cast<void>(
      load(ProgramLocale(), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
}

QString ToolkitTranslator::translate(const char* context, const char* sourceText,
                                     const char* disambiguation, int n) const {
  QString translated = QTranslator::translate(context, sourceText, disambiguation, n);
  if (!translated.isNull() || context == nullptr || sourceText == nullptr) return translated;
  // Qt 6 moved the file type names to this context; its Chinese translation does not have them
  // yet, so the file dialog would say "Folder".
  if (std::strcmp(context, "QAbstractFileIconProvider") == 0) {
    static const struct {
      const char* english;
      const char16_t* chinese;
    } kTypes[] = {{"Folder", u"文件夹"},     {"File Folder", u"文件夹"}, {"Drive", u"驱动器"},
                  {"Shortcut", u"快捷方式"}, {"Alias", u"替身"},         {"Unknown", u"未知"}};
    for (const auto& type : kTypes) {
      if (std::strcmp(sourceText, type.english) == 0) return QString::fromUtf16(type.chinese);
    }
  }
  return translated;
}

}  // namespace ui
