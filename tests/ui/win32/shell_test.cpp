// The Win32 shell's real windows (under Wine in a virtual display): what the shell cases
// (shell_cases.cpp) leave to each toolkit: the frames and styles, the keys, the keyboard cues,
// what the student types, the end of the program.
#include "ui/win32/shell.h"

#include <commctrl.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

#include "tests/ui/shell_cases.h"

namespace ui {
namespace {

using testing::EventLog;

using ::testing::ElementsAre;
using text::Text;

class Win32ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shell_.SetEventHandler(&recorder_);
    shell_.SetUnattended(true);
  }
  static LONG_PTR Style(HWND hwnd) { return GetWindowLongPtrW(hwnd, GWL_STYLE); }
  void Pump() {
    for (int i = 0; i < 5; ++i) shell_.PumpEvents();
  }

  Win32Shell shell_;
  EventLog recorder_{shell_};
};

// Where the controls are and what they say is the shell cases' (shell_cases.cpp); here the
// frames, the fonts and the styles Win32 gives them.
TEST_F(Win32ShellTest, TheWindowsHaveTheirFramesAndTheControlsTheirFontAndStyles) {
  shell_.LoadWindow(Window::Login);
  shell_.LoadWindow(Window::Grade);
  shell_.LoadWindow(Window::Scale);
  for (const Window window : {Window::Login, Window::Grade, Window::Scale}) {
    for (const ControlForm& form : FormOf(window).controls) {
      SCOPED_TRACE(std::string(form.name));
      HWND control = shell_.Control(window, std::string(form.name));
      ASSERT_NE(control, nullptr);
      EXPECT_EQ(reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)),
                GetStockObject(DEFAULT_GUI_FONT));
    }
  }

  const std::pair<Window, SIZE> outerSizes[] = {
      {Window::Login, {337, 222}}, {Window::Grade, {485, 354}}, {Window::Scale, {485, 330}}};
  for (const auto& [window, outer] : outerSizes) {
    HWND top = shell_.WindowHandle(window);
    RECT r;
    GetWindowRect(top, &r);
    EXPECT_EQ(r.right - r.left, outer.cx);
    EXPECT_EQ(r.bottom - r.top, outer.cy);
    EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - outer.cx) / 2);
    EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - outer.cy) / 2);
    const LONG_PTR style = Style(top);
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU), WS_CAPTION | WS_SYSMENU);
    EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
    EXPECT_EQ(shell_.GetText(window, ""), FormOf(window).title);
  }

  HWND password = shell_.Control(Window::Login, "编辑框2");
  EXPECT_NE(Style(password) & ES_PASSWORD, 0);
  EXPECT_EQ(SendMessageW(password, EM_GETPASSWORDCHAR, 0, 0), L'*');
  EXPECT_EQ(Style(shell_.Control(Window::Login, "编辑框1")) & ES_PASSWORD, 0);
  EXPECT_NE(Style(shell_.Control(Window::Grade, "选择框1")) & BS_LEFTTEXT, 0);
  EXPECT_EQ(Style(shell_.Control(Window::Login, "按钮1")) & BS_DEFPUSHBUTTON, 0);

  HWND list = shell_.Control(Window::Grade, "超级列表框1");
  EXPECT_EQ(Style(list) & (LVS_TYPEMASK | LVS_SINGLESEL | LVS_NOSORTHEADER),
            LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER);
  EXPECT_EQ(SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) &
                (LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES),
            LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
  // The 绩点换算 window's table: no check boxes.
  HWND table = shell_.Control(Window::Scale, "超级列表框1");
  EXPECT_EQ(Style(table) & (LVS_TYPEMASK | LVS_SINGLESEL | LVS_NOSORTHEADER),
            LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER);
  EXPECT_EQ(SendMessageW(table, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) &
                (LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES),
            LVS_EX_FULLROWSELECT);
}

// As a modal dialog: owned by the grade window (in front of it, no taskbar button of its own),
// which is disabled while it shows and active again once it is closed, with the focus on the
// button that opened it, so that the keyboard works there at once.
TEST_F(Win32ShellTest, TheScaleWindowIsOwnedByTheGradeWindowWhichItDisables) {
  shell_.LoadWindow(Window::Grade);
  HWND grade = shell_.WindowHandle(Window::Grade);
  HWND scaleButton = shell_.Control(Window::Grade, "按钮3");
  SetFocus(scaleButton);
  shell_.LoadWindow(Window::Scale);
  HWND scale = shell_.WindowHandle(Window::Scale);
  EXPECT_EQ(GetWindow(scale, GW_OWNER), grade);
  EXPECT_FALSE(IsWindowEnabled(grade));
  EXPECT_TRUE(IsWindowEnabled(scale));
  EXPECT_EQ(GetActiveWindow(), scale);
  PostMessageW(shell_.Control(Window::Scale, "超级列表框1"), WM_KEYDOWN, VK_ESCAPE, 0);
  Pump();
  EXPECT_FALSE(shell_.IsLoaded(Window::Scale));
  EXPECT_TRUE(IsWindowEnabled(grade));
  EXPECT_EQ(GetActiveWindow(), grade);
  EXPECT_EQ(GetFocus(), scaleButton);
}

TEST_F(Win32ShellTest, KeysInTheEditBoxesAndEscClosing) {
  shell_.LoadWindow(Window::Login);
  HWND number = shell_.Control(Window::Login, "编辑框1");
  SetFocus(number);
  PostMessageW(number, WM_KEYDOWN, VK_RETURN, 0);
  PostMessageW(number, WM_CHAR, L'\r', 0);
  // A held Enter: its repeats (bit 30, the key was down already) raise no key-down event.
  for (int i = 0; i < 3; ++i) PostMessageW(number, WM_KEYDOWN, VK_RETURN, 1 | (1 << 30));
  Pump();
  EXPECT_EQ(GetFocus(), number);  // Enter does not move the focus
  PostMessageW(number, WM_KEYDOWN, VK_ESCAPE, 0);
  Pump();
  EXPECT_THAT(recorder_.events, ElementsAre("created login hidden", "key login 编辑框1 13",
                                            "key login 编辑框1 27", "destroyed login"));
  EXPECT_FALSE(shell_.IsLoaded(Window::Login));
}

// The keyboard cues' requests that reach the program's windows (Wine keeps no cue state, so
// the test watches the requests a dialog would make; Windows does the rest).
std::vector<std::pair<HWND, WPARAM>> g_cueRequests;
LRESULT CALLBACK WatchCueRequests(int code, WPARAM wParam, LPARAM lParam) {
  const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && sent->message == WM_CHANGEUISTATE) {
    g_cueRequests.emplace_back(sent->hwnd, sent->wParam);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(Win32ShellTest, KeyboardCuesShowOnceTheKeyboardIsUsed) {
  g_cueRequests.clear();
  HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, &WatchCueRequests, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  shell_.LoadWindow(Window::Login);
  HWND login = shell_.WindowHandle(Window::Login);
  // Shown as the last input asks, then Tab shows the focus and Alt the access keys too.
  PostMessageW(shell_.Control(Window::Login, "编辑框1"), WM_KEYDOWN, VK_TAB, 0);
  PostMessageW(shell_.Control(Window::Login, "编辑框2"), WM_KEYDOWN, 'A', 0);
  PostMessageW(shell_.Control(Window::Login, "编辑框2"), WM_SYSKEYDOWN, VK_MENU, 0);
  Pump();
  UnhookWindowsHookEx(hook);
  using Request = std::pair<HWND, WPARAM>;
  EXPECT_THAT(g_cueRequests,
              ElementsAre(Request{login, MAKEWPARAM(UIS_INITIALIZE, 0)},
                          Request{login, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS)},
                          Request{login, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL)}));
}

// The menu as the system shows it, answered from inside its own loop by a timer.
std::vector<std::wstring> g_menuItems;
void CALLBACK ChooseTheFirstMenuItem(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND menuWindow = FindWindowW(L"#32768", nullptr);
  if (menuWindow == nullptr) return;
  KillTimer(nullptr, timer);
  auto* menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    wchar_t caption[64] = {};
    GetMenuStringW(menu, static_cast<UINT>(i), caption, 64, MF_BYPOSITION);
    g_menuItems.emplace_back(caption);
  }
  PostMessageW(menuWindow, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(menuWindow, WM_KEYDOWN, VK_RETURN, 0);
}

TEST_F(Win32ShellTest, TheCourseListsContextMenuIsThePopupMenuOfTheSystem) {
  shell_.SetUnattended(false);
  shell_.LoadWindow(Window::Grade);
  shell_.ListAppendRow("高等数学");
  recorder_.events.clear();
  g_menuItems.clear();
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, &ChooseTheFirstMenuItem);
  HWND list = shell_.Control(Window::Grade, "超级列表框1");
  SetFocus(list);
  PostMessageW(list, WM_KEYDOWN, VK_APPS, 0);
  PostMessageW(list, WM_KEYUP, VK_APPS, 0);
  Pump();
  KillTimer(nullptr, timer);
  EXPECT_THAT(g_menuItems, ElementsAre(L"复制成绩表"));
  EXPECT_THAT(recorder_.events, ElementsAre("copy grade 超级列表框1"));
}

TEST_F(Win32ShellTest, WhatTheStudentTypesThatGbkLacksReadsAsAQuestionMark) {
  shell_.LoadWindow(Window::Login);
  SetWindowTextW(shell_.Control(Window::Login, "编辑框2"), L"a\uD55Cb登");
  EXPECT_EQ(shell_.GetText(Window::Login, "编辑框2"), "a?b登");
}

TEST_F(Win32ShellTest, EndProgramRunsTheExitRoutineOnce) {
  int exits = 0;
  shell_.SetExitRoutine([&] { ++exits; });
  shell_.ThrowInsteadOfEnding(true);
  EXPECT_THROW(shell_.EndProgram(0), Win32Shell::ProgramEnded);
  EXPECT_THROW(shell_.EndProgram(3), Win32Shell::ProgramEnded);
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(shell_.EndedWithCode(), 0);
}

TEST_F(Win32ShellTest, ProgramFolderHoldsTheRunningExecutable) {
  const std::filesystem::path folder = shell_.ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(std::filesystem::exists(folder / "ui_win32_tests.exe")) << folder.string();
}

}  // namespace
}  // namespace ui
