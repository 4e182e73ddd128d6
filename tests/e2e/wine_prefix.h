// The Wine prefix ($WINEPREFIX, prepared by tools/wine-prefix.sh) in which a session runs the
// Windows build, on the session's display: Wine's DPI for the session, the command line of a
// Windows program, and the end of every process of the prefix when the session ends, so that no
// Wine desktop outlives the display it was drawn on.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/child_process.h"

namespace e2e {

class WinePrefix {
 public:
  // Ends whatever still runs in the prefix, then gives it the DPI (Wine's LogPixels), which every
  // Windows program started afterwards has. Wine's logs go to the folder. Throws HarnessError
  // when WINEPREFIX is not set or the DPI cannot be set.
  WinePrefix(std::string display, int dpi, std::filesystem::path logFolder);
  // Ends every process of the prefix and gives it back 96 DPI.
  ~WinePrefix();
  WinePrefix(const WinePrefix&) = delete;
  WinePrefix& operator=(const WinePrefix&) = delete;

  // The Windows program with its arguments, run by Wine on the display; its output to the file.
  ChildOptions Command(std::vector<std::string> argv, const std::filesystem::path& output) const;
  // The same, run to its end within the limit: its exit code. Throws when it runs on.
  int Run(const std::vector<std::string>& argv, const std::filesystem::path& output,
          std::chrono::milliseconds limit) const;

 private:
  void SetDpi(int dpi) const;
  // wineserver -k, and waits until the server has gone.
  void EndAll() const;

  std::string display_;
  int dpi_;
  std::filesystem::path logFolder_;
};

// The path as a Windows program under Wine names it: the Unix root is drive Z:.
std::string WindowsPath(const std::filesystem::path& path);

}  // namespace e2e
