// Saving on Windows: the bytes go to a temporary file in the target's folder, are flushed to the
// disk, and the temporary file replaces the target in one rename. A read-only target is left as
// it is; a folder that takes no new file but holds a target that can be written gets the bytes
// written into that file itself.
#include <windows.h>

#include <algorithm>
#include <string>

#include "export/save_failure_reasons.h"
#include "export/save_file.h"

namespace report {

namespace {

namespace fs = std::filesystem;
using text::Text;

Text FailureReason(DWORD error) {
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return "磁盘空间不足";
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
      return Text(kFolderMissing);
    case ERROR_ACCESS_DENIED:
      return "没有写入权限";
    case ERROR_WRITE_PROTECT:
      return Text(kDiskReadOnly);
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return "文件正被其他程序使用";
    case ERROR_FILENAME_EXCED_RANGE:
      return "文件名过长";
    case ERROR_INVALID_NAME:
      return "文件名无效";
    default:
      break;
  }
  // FormatMessage would follow the system's language; the code itself is ASCII.
  return text::JoinTexts(Text("系统错误 "), text::NumberToText(static_cast<double>(error)));
}

// Why no new file could be made in the folder: a folder that exists is not said to be missing.
Text FolderFailure(const fs::path& folder, DWORD error) {
  if (error == ERROR_ACCESS_DENIED) return Text(kFolderRefusesNewFiles);
  if (error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND) {
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      return Text(kFolderRefusesNewFiles);
    }
  }
  return FailureReason(error);
}

// An unused name in the folder, created empty and opened for writing with no sharing. The name
// is short, so a target name near the length limit still leaves room for it.
HANDLE CreateTemporaryFile(const fs::path& folder, fs::path& temporary) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = folder / (L".cx-save-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                          std::to_wstring(counter++) + L".tmp");
    const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  SetLastError(ERROR_FILE_EXISTS);
  return INVALID_HANDLE_VALUE;
}

bool WriteAll(HANDLE file, const std::string& data) {
  size_t written = 0;
  while (written < data.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(data.size() - written, 1u << 20));
    DWORD n = 0;
    if (!WriteFile(file, data.data() + written, chunk, &n, nullptr)) return false;
    if (n == 0) {
      SetLastError(ERROR_DISK_FULL);
      return false;
    }
    written += n;
  }
  return true;
}

bool ReadAll(HANDLE file, std::string& data) {
  data.clear();
  char buffer[1 << 16];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &n, nullptr)) return false;
    if (n == 0) return true;
    data.append(buffer, n);
  }
}

// Writes the data from the start of the file and ends the file after it.
bool Overwrite(HANDLE file, const std::string& data) {
  LARGE_INTEGER start{};
  return SetFilePointerEx(file, start, nullptr, FILE_BEGIN) && WriteAll(file, data) &&
         SetEndOfFile(file);
}

// For a folder that takes no new file but holds a file that can be written: the bytes go into
// that file itself. Not atomic, so the old contents are kept in memory and written back when
// the new ones cannot be written whole.
std::optional<Text> WriteInPlace(const fs::path& target, const std::string& data) {
  const HANDLE file = CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FailureReason(GetLastError());
  std::string old;
  if (!ReadAll(file, old)) {
    const DWORD reason = GetLastError();
    CloseHandle(file);
    return FailureReason(reason);
  }
  if (!Overwrite(file, data) || !FlushFileBuffers(file)) {
    const DWORD reason = GetLastError();
    if (Overwrite(file, old)) FlushFileBuffers(file);
    CloseHandle(file);
    return FailureReason(reason);
  }
  if (!CloseHandle(file)) return FailureReason(GetLastError());
  return std::nullopt;
}

}  // namespace

std::optional<Text> SaveFile(const fs::path& target, const text::Bytes& bytes) {
  if (target.filename().empty()) return "文件名无效";
  const DWORD attributes = GetFileAttributesW(target.c_str());
  const bool replacing = attributes != INVALID_FILE_ATTRIBUTES;
  if (replacing && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return "所选路径是一个文件夹";
  if (replacing && (attributes & FILE_ATTRIBUTE_READONLY) != 0) return Text(kReadOnlyFile);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(L".");

  fs::path temporary;
  const HANDLE file = CreateTemporaryFile(folder, temporary);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD reason = GetLastError();
    if (replacing && reason == ERROR_ACCESS_DENIED) return WriteInPlace(target, bytes.data);
    return FolderFailure(folder, reason);
  }

  const auto fail = [&](DWORD reason) -> std::optional<Text> {
    DeleteFileW(temporary.c_str());
    return FailureReason(reason);
  };
  if (!WriteAll(file, bytes.data) || !FlushFileBuffers(file)) {
    const DWORD reason = GetLastError();
    CloseHandle(file);
    return fail(reason);
  }
  if (!CloseHandle(file)) return fail(GetLastError());
  if (!MoveFileExW(temporary.c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const DWORD reason = GetLastError();
    DeleteFileW(temporary.c_str());
    // The folder took the new file but will not let it replace the old one (the old file may be
    // written but not deleted): the old file takes the bytes.
    if (replacing && reason == ERROR_ACCESS_DENIED) return WriteInPlace(target, bytes.data);
    return FailureReason(reason);
  }
  return std::nullopt;
}

}  // namespace report
