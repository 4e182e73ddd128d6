/*
 * Implements the XDriver operations for a program under Wine. Each window query runs the window
 * lister in the prefix, overwriting window-list.txt in the work folder, and parses its
 * tab-separated lines into WindowInfo records. VisibleWindows ignores the pid and returns every
 * listed window. Focus clicks a window's title bar, then lists again until that window is the
 * foreground one. Clicks and screenshots become screen positions from the listed client origin and
 * frame.
 */
#include "tests/e2e/wine_driver.h"

#include <fstream>
#include <sstream>
#include <thread>

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  // getline yields no trailing empty field, so a line ending in a tab for an empty title gives 12
  // fields, not 13.
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(field);
  return fields;
}

}  // namespace

WineDriver::WineDriver(std::string display, std::filesystem::path clipboardReader,
                       const WinePrefix& wine, std::filesystem::path lister, std::string program,
                       std::filesystem::path work)
    : XDriver(std::move(display), std::move(clipboardReader)),
      wine_(wine),
      lister_(std::move(lister)),
      program_(std::move(program)),
      work_(std::move(work)) {}

std::vector<WineDriver::Listed> WineDriver::List() const {
  const std::filesystem::path output = work_ / "window-list.txt";
  if (wine_.Run({lister_.string(), program_}, output, std::chrono::seconds(20)) != 0) {
    throw HarnessError("e2e-window-lister failed");
  }
  // window, handle, client x y width height, frame x y width height, dpi, foreground, title (the
  // field is not there when the title is empty); Wine's own messages may stand between the lines.
  std::vector<Listed> listed;
  std::ifstream in(output);
  for (std::string line; std::getline(in, line);) {
    // The lister's lines end in CR LF; without this the title or the foreground flag would keep
    // the CR.
    if (line.ends_with('\r')) line.pop_back();  // the lines of a Windows program
    const std::vector<std::string> f = Fields(line);
    // Only lines of 12 or 13 fields starting with "window" count; Wine's own messages are skipped.
    if (f.size() < 12 || f.size() > 13 || f[0] != "window") continue;
    Listed l;
    l.window.id = std::stoul(f[1]);
    l.window.x = std::stoi(f[2]);
    l.window.y = std::stoi(f[3]);
    l.window.width = std::stoi(f[4]);
    l.window.height = std::stoi(f[5]);
    l.window.frame = {std::stoi(f[6]), std::stoi(f[7]), std::stoi(f[8]), std::stoi(f[9])};
    l.window.dpi = std::stoi(f[10]);
    l.foreground = f[11] == "1";
    if (f.size() == 13) l.window.name = f[12];
    listed.push_back(l);
  }
  return listed;
}

std::vector<WindowInfo> WineDriver::VisibleWindows(pid_t) const {
  std::vector<WindowInfo> windows;
  for (const Listed& l : List()) windows.push_back(l.window);
  return windows;
}

void WineDriver::Focus(const WindowInfo& window) const {
  const auto isForeground = [&] {
    for (const Listed& l : List()) {
      if (l.window.id == window.id) return l.foreground;
    }
    throw HarnessError("\"" + window.name + "\" is gone");
  };
  // A window already in front is not clicked, so the click cannot disturb it.
  if (isForeground()) return;
  // The middle of the title bar: between the frame's top and the client area's.
  ClickAt(window.frame.x + window.frame.width / 2, (window.frame.y + window.y) / 2,
          "the title bar of \"" + window.name + "\"");
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (!isForeground()) {
    if (Clock::now() >= deadline)
      throw HarnessError("\"" + window.name + "\" did not come to the front");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

void WineDriver::ClickWith(int button, const WindowInfo& window, int x, int y) const {
  // Listed positions are on the screen, so client-relative coordinates are offset by the client
  // origin.
  ClickAt(window.x + x, window.y + y, "into \"" + window.name + "\"", button);
}

void WineDriver::Screenshot(const WindowInfo* window, const std::filesystem::path& file) const {
  // Without a window the whole root is captured; with one, the frame rectangle, which includes
  // Wine's borders.
  Import("root", window == nullptr ? std::nullopt : std::optional<Rectangle>(window->frame), file);
}

}  // namespace e2e
