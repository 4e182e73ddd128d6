// Start-up: from the process start to the login window and the event loop.
#include <filesystem>
#include <system_error>

#include "app/program.h"
#include "web/event_pump.h"
#include "web/fetch.h"
#include "web/http_client.h"

namespace app {

namespace {

// Every page fetch shows the wait cursor while it runs.
ServerFetch ServerFetcher(ui::Shell& shell, const text::Text& serverBase) {
  return [&shell, serverBase](const text::Text& relativePath) {
    shell.SetBusy(true);
    FetchedPage page;
    page.text = web::FetchPage(serverBase, relativePath, &page.failure);
    shell.SetBusy(false);
    return page;
  };
}

// The program works in the folder that holds its executable; where the shell cannot tell it,
// the working folder stays as it is.
void EnterProgramFolder(const ui::Shell& shell) {
  const std::filesystem::path folder = shell.ProgramFolder();
  std::error_code error;
  if (!folder.empty()) std::filesystem::current_path(folder, error);
}

// The exchanges pump the shell's events, and ask it whether the program is ending, while
// StartProgram runs, and nothing after it.
class EventPumpScope {
 public:
  explicit EventPumpScope(ui::Shell& shell) {
    web::SetEventPump([&shell] { shell.PumpEvents(); });
    web::SetEndingQuery([&shell] { return shell.Ending(); });
  }
  ~EventPumpScope() {
    web::SetEventPump(nullptr);
    web::SetEndingQuery(nullptr);
  }
  EventPumpScope(const EventPumpScope&) = delete;
  EventPumpScope& operator=(const EventPumpScope&) = delete;
};

}  // namespace

int StartProgram(ui::Shell& shell, const text::Text& serverBase) {
  EnterProgramFolder(shell);
  const EventPumpScope pump(shell);

  Program program(shell, ServerFetcher(shell, serverBase));
  const ui::ShellRegistration registration(shell, program,
                                           [&program] { program.ReleaseProgramTexts(); });

  shell.LoadWindow(ui::Window::Login);
  // The login window is on screen before the network library loads, not after.
  shell.WhenShown(web::PrepareProgramHttpClient);
  shell.Run();
  return 0;
}

}  // namespace app
