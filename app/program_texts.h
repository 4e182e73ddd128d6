// The texts of the program: the fixed page paths, messages and captions, in one place. They are
// constants of the compiled program (GBK bytes, as every literal of the program), so no order of
// initialisation can meet them empty; text::Text(kSavedMessage) makes a Text where one is needed.
// The windows' own texts (the title, the captions, the form names) are their forms': ui/forms.h.
#pragma once

#include <string_view>

namespace app {

inline constexpr std::string_view kLoginPathStart = "loginAction.do?zjh=";
inline constexpr std::string_view kLoginPathPassword = "&mm=";
inline constexpr std::string_view kGradePagePath =
    "gradeLnAllAction.do?type=ln&oper=sxinfo&lnsxdm=001";

inline constexpr std::string_view kFormatErrorMessage = "您的用户名/密码格式有误，请检查后重试。";
inline constexpr std::string_view kFormatErrorCaption = "输入错误：";
inline constexpr std::string_view kWrongPasswordPhrase = "您的密码不正确，请您重新输入！";
inline constexpr std::string_view kUnknownNumberPhrase = "你输入的证件号不存在，请您重新输入！";
inline constexpr std::string_view kLoginFailedCaption = "用户名/密码错误：";
inline constexpr std::string_view kNoAnswerMessage = "无法连接教务处系统，请检查网络后重试。";
inline constexpr std::string_view kCertificateMessage = "无法验证教务处系统的证书，连接已取消。";
inline constexpr std::string_view kNetworkErrorCaption = "网络错误：";
inline constexpr std::string_view kNoGradePageMessage = "未能获取成绩列表，请稍后重试。";
inline constexpr std::string_view kNoCourseRowsMessage = "成绩页面中没有找到课程记录。";
inline constexpr std::string_view kSavedMessage =
    "成绩查询结果已保存，请保存好您在澄溪成长的每一步哦亲！~";
inline constexpr std::string_view kSaveFailedPrefix = "保存失败：";

inline constexpr int kEnterKey = 13;

// The header lines of the tables copied for a spreadsheet, and how a row's tick reads there.
inline constexpr std::string_view kCourseTableHeader[] = {"选择", "课程名", "课程属性",
                                                          "学分", "成绩",   "绩点"};
inline constexpr std::string_view kTicked = "是";
inline constexpr std::string_view kUnticked = "否";
inline constexpr std::string_view kScaleTableHeader[] = {"算法", "必修课程", "全部课程",
                                                         "选择课程"};

}  // namespace app
