// The program's windows as their forms describe them, once for every shell: each window's title,
// outer size and the window it is modal over, and every control with its kind, form name, parent,
// place and size, caption, alignment and styles; a list's columns and its context menu. The Qt, the
// Win32 and the in-memory shell build their windows from this, each applying what its toolkit
// supports, and the routines address controls by the form names below.
//
// Texts are GBK, as every literal of the program. Places and sizes are pixels at 96 DPI.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace ui {

enum class Window { Login, Grade, Scale };

inline constexpr std::string_view kProgramTitle = "澄溪学院成绩计算器";

// --- Form names the routines address (unique within a window only) -----------------------------

inline constexpr std::string_view kGroupBox = "分组框1";  // both windows

// LoginWindow
inline constexpr std::string_view kNumberBox = "编辑框1";
inline constexpr std::string_view kPasswordBox = "编辑框2";
inline constexpr std::string_view kLoginButton = "按钮1";

// GradeWindow
inline constexpr std::string_view kCourseList = "超级列表框1";
inline constexpr std::string_view kSelectAllBox = "选择框1";
inline constexpr std::string_view kEvaluationButton = "按钮1";
inline constexpr std::string_view kSaveButton = "按钮2";
inline constexpr std::string_view kScaleButton = "按钮3";
inline constexpr std::string_view kRequiredAverageLabel = "标签1";
inline constexpr std::string_view kAllAverageLabel = "标签2";
inline constexpr std::string_view kSelectedAverageLabel = "标签3";
inline constexpr std::string_view kRequiredGradePointLabel = "标签4";
inline constexpr std::string_view kAllGradePointLabel = "标签5";
inline constexpr std::string_view kSelectedGradePointLabel = "标签6";

// ScaleWindow
inline constexpr std::string_view kScaleList = "超级列表框1";
inline constexpr std::string_view kScaleCopyButton = "按钮1";
inline constexpr std::string_view kScaleCloseButton = "按钮2";

// --- The description ---------------------------------------------------------------------------

enum class ControlKind {
  GroupBox,  // a frame with its caption at the top; the parent of the controls inside it
  Label,     // one line of text, vertically centred
  EditBox,   // one line of input, no length limit, sunken border, white background
  Button,    // a push button, never the default button, its caption centred
  CheckBox,  // its caption left of the box, centred in the room there
  List,      // a report-style list view with a column header, full-row single selection, no
             // sorting, a header that does nothing when clicked, white background, black text
};

// How a caption stands across its control.
enum class Alignment { Left, Centre };

// Relative to the client area of the parent.
struct Place {
  int x, y, width, height;
};

struct ColumnForm {
  std::string_view title;  // its spaces are part of it
  int width;
};

// What an item of a context menu asks of the program when the student chooses it.
enum class MenuCommand {
  Copy,  // a copy of the control (EventHandler::CopyAsked)
};

struct MenuItemForm {
  std::string_view caption;
  MenuCommand command;
};

struct ControlForm {
  ControlKind kind;
  std::string_view name;
  std::string_view parent;  // a group box's form name; "" for the window's client area
  Place place;
  std::string_view caption = "";
  Alignment alignment = Alignment::Left;
  // The styles only some kinds have.
  bool password = false;                     // an edit box that shows every character as "*"
  bool rowCheckBoxes = false;                // a list with a check box in front of every row
  std::span<const ColumnForm> columns = {};  // a list's, in order, each left-aligned
  // A list's context menu, which the right button (beside the rows' check boxes), Shift+F10 and
  // the menu key open; none when empty.
  std::span<const MenuItemForm> contextMenu = {};
  // What a screen reader says for a control whose own caption does not say it; "" otherwise.
  std::string_view accessibleName = "";
};

struct WindowForm {
  Window window;
  std::string_view name;  // the window's own name, e.g. "LoginWindow"
  std::string_view title;
  int outerWidth, outerHeight;  // the frame included
  // In creation order, which is also the tab order; a group box before what it holds.
  std::span<const ControlForm> controls;
  // The window this one is modal over: while this one shows, that one takes no input.
  std::optional<Window> modalOver = std::nullopt;
};

// Every window of the program.
std::span<const WindowForm> Forms();
const WindowForm& FormOf(Window window);
// The control of the window by its form name; nullptr when the window has none of that name.
const ControlForm* FindControl(Window window, std::string_view name);

}  // namespace ui
