// e2e-clipboard-reader: prints the text of the display's clipboard (UTF-8), so that a test can
// read what the program's widgets copied there; with --clear it empties the clipboard instead, so
// that a test can tell a new copy from what an earlier one left. Not part of the program.
#include <QClipboard>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (argc > 1 && std::strcmp(argv[1], "--clear") == 0) {
    clipboard->clear();
    return 0;
  }
  const QByteArray text = clipboard->text().toUtf8();
  std::fwrite(text.data(), 1, static_cast<size_t>(text.size()), stdout);
  return 0;
}
