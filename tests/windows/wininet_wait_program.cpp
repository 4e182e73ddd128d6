// The program as a student runs it, with the server address on the command line instead of
// built in: the process that the wait tests end with Esc.
#include "app/program.h"
#include "ui/win32/shell.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  ui::Win32Shell shell;
  return app::StartProgram(shell, argv[1]);
}
