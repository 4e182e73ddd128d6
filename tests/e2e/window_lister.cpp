// e2e-window-lister <program file name>: prints the shown top-level windows of the processes
// running that program (chengxi-grades-e2e.exe), one line each, tab-separated:
//   window <handle> <client x y width height> <frame x y width height> <dpi> <foreground: 1 or 0>
//   <title, UTF-8>
// in physical pixels of the Windows desktop. The end-to-end harness runs it under Wine, where
// the program's windows are no windows of their own on the X display, only places on Wine's
// desktop. Not part of the program.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

std::wstring BaseName(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring ProgramOf(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  const HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
  if (handle == nullptr) return L"";
  wchar_t path[MAX_PATH] = {};
  DWORD size = MAX_PATH;
  const BOOL known = QueryFullProcessImageNameW(handle, 0, path, &size);
  CloseHandle(handle);
  return known ? BaseName(path) : L"";
}

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return "";
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size,
                      nullptr, nullptr);
  return utf8;
}

// The desktop's DPI, which the program's windows are laid out for (there is one monitor). What
// Wine's GetDpiForWindow gives for a window of another process is not that.
int DesktopDpi() {
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

// Physical pixels whatever the windows' DPI: a process that is not DPI aware would see its
// coordinates scaled.
void BecomeDpiAware() {
  using SetContextFunction = BOOL(WINAPI*)(HANDLE);
  const auto setContext = reinterpret_cast<SetContextFunction>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"user32"), "SetProcessDpiAwarenessContext")));
  const HANDLE perMonitorV2 = reinterpret_cast<HANDLE>(-4);
  if (setContext == nullptr || !setContext(perMonitorV2)) SetProcessDPIAware();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fputs("usage: e2e-window-lister <program file name>\n", stderr);
    return 2;
  }
  BecomeDpiAware();
  struct Search {
    std::wstring program;
    std::vector<HWND> found;
  } search{argv[1], {}};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        if (IsWindowVisible(window) &&
            _wcsicmp(ProgramOf(window).c_str(), s->program.c_str()) == 0) {
          s->found.push_back(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  const int dpi = DesktopDpi();
  for (HWND window : search.found) {
    RECT frame{}, client{};
    GetWindowRect(window, &frame);
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    wchar_t title[512] = {};
    GetWindowTextW(window, title, 512);
    std::printf("window\t%llu\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\t%ld\t%d\t%d\t%s\n",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window)), origin.x,
                origin.y, client.right, client.bottom, frame.left, frame.top,
                frame.right - frame.left, frame.bottom - frame.top, dpi,
                window == GetForegroundWindow() ? 1 : 0, Utf8(title).c_str());
  }
  return 0;
}
