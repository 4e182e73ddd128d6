/*
 * Describes the three windows as constant tables of control forms, listed in creation and tab
 * order. The shells read them through Forms, FormOf and FindControl. Controls refer to their
 * parent group box by form name, and every place is relative to that parent's client area. For
 * example, the login number box at (64, 32) sits inside the group box at (8, 8).
 */
#include "ui/forms.h"

namespace ui {
namespace {

using enum ControlKind;
// Shorthand for the many centred captions below.
constexpr Alignment kCentre = Alignment::Centre;

// The tables read as the forms do: one control a line or two, in creation order.
// clang-format off
constexpr ControlForm kLoginControls[] = {
    {.kind = GroupBox, .name = kGroupBox, .parent = "", .place = {8, 8, 312, 176},
     .caption = "登录教务处系统"},
    {.kind = Label, .name = "标签1", .parent = kGroupBox, .place = {16, 32, 40, 32},
     .caption = "学号："},
    {.kind = Label, .name = "标签2", .parent = kGroupBox, .place = {16, 72, 40, 32},
     .caption = "密码："},
    {.kind = EditBox, .name = kNumberBox, .parent = kGroupBox, .place = {64, 32, 224, 32},
     .accessibleName = "学号"},
    {.kind = EditBox, .name = kPasswordBox, .parent = kGroupBox, .place = {64, 72, 224, 32},
     .password = true, .accessibleName = "密码"},
    {.kind = Button, .name = kLoginButton, .parent = kGroupBox, .place = {224, 120, 64, 32},
     .caption = "登录", .alignment = kCentre},
    {.kind = Label, .name = "标签3", .parent = kGroupBox, .place = {9, 120, 216, 32},
     .caption = "我们承诺不会上传或保存您的个人信息", .alignment = kCentre},
};

// Widths add up to 420 pixels, inside the 444-pixel list. The leading spaces in titles are kept as
// text.
constexpr ColumnForm kCourseColumns[] = {
    {"         课程名", 190}, {"  课程属性", 80}, {"学分", 50}, {"成绩", 50}, {"绩点", 50},
};

constexpr MenuItemForm kCourseListMenu[] = {{"复制成绩表", MenuCommand::Copy}};

// The six average and grade-point labels have the window as parent. They stand below the group
// box, which ends at y 232: two columns at x 8 and x 240, rows at y 232, 264 and 296.
constexpr ControlForm kGradeControls[] = {
    {.kind = GroupBox, .name = kGroupBox, .parent = "", .place = {8, 0, 464, 232}},
    {.kind = List, .name = kCourseList, .parent = kGroupBox, .place = {8, 16, 444, 184},
     .rowCheckBoxes = true, .columns = kCourseColumns, .contextMenu = kCourseListMenu,
     .accessibleName = "课程成绩列表"},
    {.kind = CheckBox, .name = kSelectAllBox, .parent = kGroupBox, .place = {8, 208, 88, 16},
     .caption = "全选", .alignment = kCentre},
    {.kind = Button, .name = kEvaluationButton, .parent = kGroupBox, .place = {192, 202, 72, 24},
     .caption = "查看评价", .alignment = kCentre},
    {.kind = Button, .name = kSaveButton, .parent = kGroupBox, .place = {296, 202, 72, 24},
     .caption = "保存成绩", .alignment = kCentre},
    {.kind = Button, .name = kScaleButton, .parent = kGroupBox, .place = {380, 202, 72, 24},
     .caption = "绩点换算", .alignment = kCentre},
    {.kind = Label, .name = kRequiredAverageLabel, .parent = "", .place = {8, 232, 224, 32}},
    {.kind = Label, .name = kAllAverageLabel, .parent = "", .place = {8, 264, 224, 32}},
    {.kind = Label, .name = kSelectedAverageLabel, .parent = "", .place = {8, 296, 224, 32}},
    {.kind = Label, .name = kRequiredGradePointLabel, .parent = "", .place = {240, 232, 224, 32}},
    {.kind = Label, .name = kAllGradePointLabel, .parent = "", .place = {240, 264, 224, 32}},
    {.kind = Label, .name = kSelectedGradePointLabel, .parent = "", .place = {240, 296, 224, 32}},
};

constexpr ColumnForm kScaleColumns[] = {
    {"算法", 150}, {"必修课程", 100}, {"全部课程", 100}, {"选择课程", 100},
};

// Every control here sits directly on the window; this form has no group box.
constexpr ControlForm kScaleControls[] = {
    {.kind = List, .name = kScaleList, .parent = "", .place = {8, 8, 463, 232},
     .columns = kScaleColumns, .accessibleName = "绩点换算结果"},
    {.kind = Label, .name = "标签1", .parent = "", .place = {8, 244, 463, 20},
     .caption = "按各课程成绩换算，等级制成绩按本校换算后的分数计。"},
    {.kind = Button, .name = kScaleCopyButton, .parent = "", .place = {312, 272, 72, 24},
     .caption = "复制", .alignment = kCentre},
    {.kind = Button, .name = kScaleCloseButton, .parent = "", .place = {392, 272, 72, 24},
     .caption = "关闭", .alignment = kCentre},
};

// The scale window is modal over the grade window, so the grade window takes no input while it
// shows.
constexpr WindowForm kForms[] = {
    {.window = Window::Login, .name = "LoginWindow", .title = kProgramTitle,
     .outerWidth = 337, .outerHeight = 222, .controls = kLoginControls},
    {.window = Window::Grade, .name = "GradeWindow", .title = kProgramTitle,
     .outerWidth = 485, .outerHeight = 354, .controls = kGradeControls},
    {.window = Window::Scale, .name = "ScaleWindow", .title = "绩点换算",
     .outerWidth = 485, .outerHeight = 330, .controls = kScaleControls,
     .modalOver = Window::Grade},
};
// clang-format on

}  // namespace

std::span<const WindowForm> Forms() {
  return kForms;
}

// Linear search. The fallback to the first form is reached only for a Window value absent from
// kForms.
const WindowForm& FormOf(Window window) {
  for (const WindowForm& form : kForms) {
    if (form.window == window) return form;
  }
  return kForms[0];  // every Window has its form
}

// Compares form names only within the given window, so "按钮1" finds a different button in each
// window. Returns the first match, or null.
const ControlForm* FindControl(Window window, std::string_view name) {
  for (const ControlForm& control : FormOf(window).controls) {
    if (control.name == name) return &control;
  }
  return nullptr;
}

}  // namespace ui
