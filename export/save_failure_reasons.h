// The reasons a failed save names after "保存失败：" that both platforms give alike.
#pragma once

#include <string_view>

namespace report {

inline constexpr std::string_view kReadOnlyFile = "文件为只读";
inline constexpr std::string_view kFolderRefusesNewFiles = "文件夹不允许新建文件";
inline constexpr std::string_view kFolderMissing = "文件夹不存在";
inline constexpr std::string_view kDiskReadOnly = "磁盘为只读";

}  // namespace report
