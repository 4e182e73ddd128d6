// The reasons a failed save names after "保存失败：", whichever system gave the error.
#pragma once

#include <string_view>

namespace report {

inline constexpr std::string_view kReadOnlyFile = "文件为只读";
inline constexpr std::string_view kFolderRefusesNewFiles = "文件夹不允许新建文件";
inline constexpr std::string_view kFolderMissing = "文件夹不存在";
inline constexpr std::string_view kDiskReadOnly = "磁盘为只读";
inline constexpr std::string_view kDiskFull = "磁盘空间不足";
inline constexpr std::string_view kNoWritePermission = "没有写入权限";
inline constexpr std::string_view kFileTooLarge = "文件过大";
inline constexpr std::string_view kFileNameTooLong = "文件名过长";
inline constexpr std::string_view kInvalidFileName = "文件名无效";
inline constexpr std::string_view kTargetIsFolder = "所选路径是一个文件夹";
inline constexpr std::string_view kFileInUse = "文件正被其他程序使用";
// Followed by the system's name of an error the program has no words for ("ENOSYS", or a number).
inline constexpr std::string_view kSystemErrorPrefix = "系统错误 ";

}  // namespace report
