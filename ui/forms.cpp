#include "ui/forms.h"

namespace ui {
namespace {

using enum ControlKind;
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

constexpr ColumnForm kCourseColumns[] = {
    {"         课程名", 190}, {"  课程属性", 80}, {"学分", 50}, {"成绩", 50}, {"绩点", 50},
};

constexpr ControlForm kGradeControls[] = {
    {.kind = GroupBox, .name = kGroupBox, .parent = "", .place = {8, 0, 464, 232}},
    {.kind = List, .name = kCourseList, .parent = kGroupBox, .place = {8, 16, 444, 184},
     .rowCheckBoxes = true, .columns = kCourseColumns, .accessibleName = "课程成绩列表"},
    {.kind = CheckBox, .name = kSelectAllBox, .parent = kGroupBox, .place = {8, 208, 88, 16},
     .caption = "全选", .alignment = kCentre},
    {.kind = Button, .name = kEvaluationButton, .parent = kGroupBox, .place = {192, 202, 72, 24},
     .caption = "查看评价", .alignment = kCentre},
    {.kind = Button, .name = kSaveButton, .parent = kGroupBox, .place = {296, 202, 72, 24},
     .caption = "保存成绩", .alignment = kCentre},
    {.kind = Label, .name = kRequiredAverageLabel, .parent = "", .place = {8, 232, 224, 32}},
    {.kind = Label, .name = kAllAverageLabel, .parent = "", .place = {8, 264, 224, 32}},
    {.kind = Label, .name = kSelectedAverageLabel, .parent = "", .place = {8, 296, 224, 32}},
    {.kind = Label, .name = kRequiredGradePointLabel, .parent = "", .place = {240, 232, 224, 32}},
    {.kind = Label, .name = kAllGradePointLabel, .parent = "", .place = {240, 264, 224, 32}},
    {.kind = Label, .name = kSelectedGradePointLabel, .parent = "", .place = {240, 296, 224, 32}},
};

constexpr WindowForm kForms[] = {
    {.window = Window::Login, .name = "LoginWindow", .title = kProgramTitle,
     .outerWidth = 337, .outerHeight = 222, .controls = kLoginControls},
    {.window = Window::Grade, .name = "GradeWindow", .title = kProgramTitle,
     .outerWidth = 485, .outerHeight = 354, .controls = kGradeControls},
};
// clang-format on

}  // namespace

std::span<const WindowForm> Forms() {
  return kForms;
}

const WindowForm& FormOf(Window window) {
  for (const WindowForm& form : kForms) {
    if (form.window == window) return form;
  }
  return kForms[0];  // every Window has its form
}

const ControlForm* FindControl(Window window, std::string_view name) {
  for (const ControlForm& control : FormOf(window).controls) {
    if (control.name == name) return &control;
  }
  return nullptr;
}

}  // namespace ui
