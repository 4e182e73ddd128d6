// 澄溪学院成绩计算器 on Windows: the Win32 windows, talking to the server the program was built
// for.
#include "app/program.h"
#include "ui/win32/win32_shell.h"

int main() {
  ui::Win32Shell shell;
  return app::StartProgram(shell, CX_SERVER_BASE);
}
