/*
 * Wraps the Wine prefix named by WINEPREFIX. The constructor stops any wineserver left running and
 * sets the desktop DPI in the registry. The destructor restores the default and stops the server
 * again. Command builds a wine invocation on the session's display with Wine's debug output off
 * and mscoree and mshtml disabled, and Run waits for it with a limit. WindowsPath maps a Linux
 * path onto Wine's Z: drive.
 */
#include "tests/e2e/wine_prefix.h"

#include <algorithm>
#include <cstdlib>

namespace e2e {

namespace {

constexpr char kDesktopSettings[] = "HKCU\\Control Panel\\Desktop";

}  // namespace

WinePrefix::WinePrefix(std::string display, int dpi, std::filesystem::path logFolder)
    : display_(std::move(display)), dpi_(dpi), logFolder_(std::move(logFolder)) {
  if (std::getenv("WINEPREFIX") == nullptr) {
    throw HarnessError("WINEPREFIX names no Wine prefix (tools/wine-prefix.sh prepares one)");
  }
  // Ending any leftover server first means the registry change and later programs run under a
  // fresh wineserver.
  EndAll();
  SetDpi(dpi_);
}

WinePrefix::~WinePrefix() {
  try {
    // Nothing is written back when the session kept the default DPI.
    if (dpi_ != 96) SetDpi(96);
    EndAll();
  } catch (const HarnessError&) {
    // The next session ends what is left; a destructor has nowhere to report it.
  }
}

ChildOptions WinePrefix::Command(std::vector<std::string> argv,
                                 const std::filesystem::path& output) const {
  argv.insert(argv.begin(), "/usr/bin/wine");
  return ChildOptions{
      argv, {"DISPLAY=" + display_, "WINEDEBUG=-all", "WINEDLLOVERRIDES=mscoree,mshtml="}, output};
}

int WinePrefix::Run(const std::vector<std::string>& argv, const std::filesystem::path& output,
                    std::chrono::milliseconds limit) const {
  ChildProcess child(Command(argv, output));
  const std::optional<int> code = child.WaitForExit(limit);
  if (!code) throw HarnessError(argv.front() + " did not end under Wine");
  return *code;
}

void WinePrefix::SetDpi(int dpi) const {
  // 96 is Wine's own default, which the prefix has when the value is not there.
  const std::vector<std::string> command =
      dpi == 96
          ? std::vector<std::string>{"reg", "delete", kDesktopSettings, "/v", "LogPixels", "/f"}
          : std::vector<std::string>{
                "reg",       "add", kDesktopSettings,    "/v", "LogPixels", "/t",
                "REG_DWORD", "/d",  std::to_string(dpi), "/f"};
  const int code = Run(command, logFolder_ / "wine-reg.log", std::chrono::seconds(60));
  // For 96 the exit code is ignored: deleting a value that is not there fails, and its absence is
  // the wanted state anyway.
  if (dpi != 96 && code != 0)
    throw HarnessError("Wine's DPI could not be set to " + std::to_string(dpi));
}

void WinePrefix::EndAll() const {
  // A program started while the old server shuts down would lose its connection to it.
  for (const char* option : {"-k", "-w"}) {
    ChildProcess server(ChildOptions{{"/usr/bin/wineserver", option}, {}, {}});
    if (!server.WaitForExit(std::chrono::seconds(30))) {
      throw HarnessError(std::string("wineserver ") + option + " did not end");
    }
  }
}

std::string WindowsPath(const std::filesystem::path& path) {
  // E.g. /tmp/w/a.html becomes Z:\tmp\w\a.html; a relative path is made absolute first.
  std::string windows = "Z:" + std::filesystem::absolute(path).string();
  std::replace(windows.begin(), windows.end(), '/', '\\');
  return windows;
}

}  // namespace e2e
