// Saving the result page to the file the student chooses.
#include "app/program.h"
#include "app/program_texts.h"
#include "export/default_file_name.h"
#include "export/save_file.h"

namespace app {

// The default name comes from the injected clock. A cancelled dialog gives no path and returns
// without any message. The bytes saved are the report: the summary followed by the grade page.
void Program::SaveReport() {
  const auto path = shell_.AskSaveFileName(report::DefaultFileName(clock_()));
  if (!path) return;

  // The failure text follows kSaveFailedPrefix in the error message.
  if (const auto failure = report::SaveFile(*path, text::TextToBytes(reportText_))) {
    shell_.ShowMessage(text::JoinTexts(kSaveFailedPrefix, *failure), ui::kIconError,
                       text::Text(ui::kProgramTitle));
    return;
  }
  shell_.ShowMessage(text::Text(kSavedMessage), ui::kIconInformation,
                     shell_.WindowTitle(ui::Window::Login));
}

}  // namespace app
