// The same hands as XDriver for a Windows program under Wine. Its windows are places on Wine's
// desktop, which fills the virtual display from the top-left corner, not windows of their own on
// the X display: e2e-window-lister (window_lister.cpp), run in the same prefix, lists them with
// their titles, places and DPI, and the clicks go to those places on the screen.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/wine_prefix.h"
#include "tests/e2e/x_driver.h"

namespace e2e {

class WineDriver : public XDriver {
 public:
  // program: the file name of the Windows program whose windows count (chengxi-grades-e2e.exe).
  // The lister's output goes to the work folder.
  WineDriver(std::string display, std::filesystem::path clipboardReader, const WinePrefix& wine,
             std::filesystem::path lister, std::string program, std::filesystem::path work);

  // The shown top-level windows of the program, whatever process started it (pid is Wine's
  // loader, not the program's Windows process).
  std::vector<WindowInfo> VisibleWindows(pid_t pid) const override;
  // A click on the window's title bar, as a student brings a window to the front, and a wait
  // until Wine has made it the foreground window.
  void Focus(const WindowInfo& window) const override;
  void ClickWith(int button, const WindowInfo& window, int x, int y) const override;
  // The window with the frame Wine draws, cut from the screen.
  void Screenshot(const WindowInfo* window, const std::filesystem::path& file) const override;

 private:
  struct Listed {
    WindowInfo window;
    bool foreground = false;
  };
  std::vector<Listed> List() const;

  const WinePrefix& wine_;
  std::filesystem::path lister_;
  std::string program_;
  std::filesystem::path work_;
};

}  // namespace e2e
