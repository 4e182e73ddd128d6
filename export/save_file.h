// Writing the result page to the file the student chose.
#pragma once

#include <filesystem>
#include <optional>

#include "text/text.h"

namespace report {

// Writes exactly the bytes to a temporary file in the target's folder, flushes it to the disk and
// renames it over the target, so the target is either the old file, untouched, or the new one
// whole; a link as target is followed. nullopt on success, else the reason (a short GBK text),
// and no temporary file is left behind.
//   - A read-only target (no write permission for anyone, the read-only attribute, or one the
//     system will not open for writing) is not replaced: "文件为只读", the file untouched.
//   - A folder that takes no new file but holds a target that can be written: the bytes are
//     written into the target itself (its old contents are put back if that write fails).
//   - Each failure names its cause: a folder that exists but takes no new file gives
//     "文件夹不允许新建文件", a missing one "文件夹不存在", a read-only disk "磁盘为只读".
std::optional<text::Text> SaveFile(const std::filesystem::path& target, const text::Bytes& bytes);

}  // namespace report
