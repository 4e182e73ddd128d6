// 澄溪学院成绩计算器: the windows of the platform it is built for (the shell library it links),
// talking to the server it was built for.
#include <memory>

#include "app/program.h"
#include "ui/shell.h"

int main() {
  const std::unique_ptr<ui::Shell> shell = ui::MakeShell();
  return app::StartProgram(*shell, CX_SERVER_BASE);
}
