// The hands and eyes of a student at the virtual display: xdotool finds the program's windows,
// types, presses keys and clicks; ImageMagick's import takes screenshots; a small Qt helper
// reads the clipboard. Window names are UTF-8, as X11 carries them. WineDriver (wine_driver.h)
// finds the windows of a Windows program on Wine's desktop instead, with the same hands.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct Rectangle {
  int x = 0, y = 0, width = 0, height = 0;
};

struct WindowInfo {
  unsigned long id = 0;
  std::string name;  // UTF-8
  // The client area, on the screen.
  int x = 0, y = 0, width = 0, height = 0;
  // The whole window with the frame a window manager or Wine draws around it; without a window
  // manager, the client area.
  Rectangle frame;
  int dpi = 96;  // the window's own; its controls are laid out for it
};

class XDriver {
 public:
  XDriver(std::string display, std::filesystem::path clipboardReader);
  virtual ~XDriver() = default;

  // The mapped top-level windows of the process, in the order xdotool lists them.
  virtual std::vector<WindowInfo> VisibleWindows(pid_t pid) const;
  // Polls until a visible window of the process matches; throws HarnessError naming what was
  // awaited when none does within the limit.
  WindowInfo WaitForWindow(pid_t pid, const std::function<bool(const WindowInfo&)>& matches,
                           const std::string& awaited,
                           std::chrono::milliseconds limit = std::chrono::seconds(20)) const;
  // Polls until the window is no longer visible; throws when it stays.
  void WaitUntilGone(pid_t pid, unsigned long id, const std::string& what,
                     std::chrono::milliseconds limit = std::chrono::seconds(20)) const;

  // Gives the window the keyboard focus (there is no window manager to do it) and waits for it.
  virtual void Focus(const WindowInfo& window) const;
  // Key names as xdotool knows them: "Return", "Escape", "ctrl+a", "space"; the delay is
  // xdotool's between the keys' events.
  void Key(const std::string& keys, int delayMs = 20) const;
  void Type(const std::string& text) const;
  // A click of the mouse button (1 left, 3 right) at a point of the window's client area.
  virtual void ClickWith(int button, const WindowInfo& window, int x, int y) const;
  void Click(const WindowInfo& window, int x, int y) const { ClickWith(1, window, x, y); }

  // A PNG of the window, or of the whole screen for nullptr.
  virtual void Screenshot(const WindowInfo* window, const std::filesystem::path& file) const;
  // The clipboard's text, UTF-8; "" when it holds none.
  std::string Clipboard() const;

 protected:
  std::string Xdotool(const std::vector<std::string>& arguments, const std::string& what) const;
  // A click of the button (1 left, 3 right) at a point of the screen.
  void ClickAt(int x, int y, const std::string& what, int button = 1) const;
  // import's PNG of the X window (root for the screen), cut to the rectangle when one is given.
  void Import(const std::string& window, const std::optional<Rectangle>& crop,
              const std::filesystem::path& file) const;
  const std::string& Display() const { return display_; }

 private:
  std::string display_;
  std::filesystem::path clipboardReader_;
};

}  // namespace e2e
