// The file-system calls of a save on Windows, and what their error codes mean to a student.
#include "export/file_system.h"

#include <windows.h>

#include <algorithm>

#include "export/save_failure_reasons.h"

namespace report::system {

namespace {

// OpenFile keeps the handle as an integer, so every call casts it back here; Opened is the only
// place that stores one.
HANDLE Handle(const OpenFile& file) {
  return reinterpret_cast<HANDLE>(file.handle);
}

// The handle is stored only when CreateFileW succeeded; on INVALID_HANDLE_VALUE the file is left
// untouched and the thread's last error is returned, so callers must test the result before using
// file.
ErrorCode Opened(HANDLE handle, OpenFile& file) {
  if (handle == INVALID_HANDLE_VALUE) return GetLastError();
  file.handle = reinterpret_cast<std::intptr_t>(handle);
  return 0;
}

// Positions the file at an absolute offset from its start, as WriteFromStart and EndAt need; 0 on
// success, else the last error.
ErrorCode MoveTo(const OpenFile& file, std::uint64_t offset) {
  LARGE_INTEGER at{};
  at.QuadPart = static_cast<LONGLONG>(offset);
  return SetFilePointerEx(Handle(file), at, nullptr, FILE_BEGIN) ? 0 : GetLastError();
}

}  // namespace

// Several codes share one reason, e.g. both disk-full codes give kDiskFull; any code not listed
// gives nullopt, for which NameOf offers only the bare number.
std::optional<std::string_view> ReasonFor(ErrorCode error) {
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return kDiskFull;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
      return kFolderMissing;
    case ERROR_ACCESS_DENIED:
      return kNoWritePermission;
    case ERROR_WRITE_PROTECT:
      return kDiskReadOnly;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return kFileInUse;
    case ERROR_FILENAME_EXCED_RANGE:
      return kFileNameTooLong;
    case ERROR_INVALID_NAME:
      return kInvalidFileName;
    default:
      return std::nullopt;
  }
}

// No symbolic name is looked up: the code is written as a number through a double, e.g.
// ERROR_ACCESS_DENIED becomes the text of 5.
text::Text NameOf(ErrorCode error) {
  return text::NumberToText(static_cast<double>(error));
}

bool IsAccessDenied(ErrorCode error) {
  return error == ERROR_ACCESS_DENIED;
}

// Only missing file and missing path count here, while ReasonFor also reads drive and network-path
// errors as a missing folder.
bool IsNotFound(ErrorCode error) {
  return error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND;
}

bool IsAlreadyThere(ErrorCode error) {
  return error == ERROR_FILE_EXISTS;
}

// A path whose attributes cannot be read, for any reason, gives a default Existing, just like a
// path that is absent; otherwise the raw bits are kept for ReadOnlyReason.
Existing Inspect(const std::filesystem::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return {};
  const Existing::Kind kind = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? Existing::Kind::kFolder
                                                                           : Existing::Kind::kFile;
  return {kind, attributes};
}

bool IsFolder(const std::filesystem::path& path) {
  return Inspect(path).kind == Existing::Kind::kFolder;
}

// Only the read-only attribute is consulted; the path is not used on this platform.
std::optional<std::string_view> ReadOnlyReason(const std::filesystem::path&,
                                               const Existing& existing) {
  if ((existing.bits & FILE_ATTRIBUTE_READONLY) != 0) return kReadOnlyFile;
  return std::nullopt;
}

// Opened with no sharing.
ErrorCode CreateNew(const std::filesystem::path& path, OpenFile& file) {
  // CREATE_NEW fails with ERROR_FILE_EXISTS when the name is taken, which IsAlreadyThere
  // recognises.
  return Opened(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr),
                file);
}

ErrorCode OpenExisting(const std::filesystem::path& path, OpenFile& file) {
  // With share mode 0, a file another program holds open fails with ERROR_SHARING_VIOLATION, which
  // ReasonFor reports as kFileInUse.
  return Opened(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr),
                file);
}

// The new file has its folder's security, as the old one had; a read-only file is never
// replaced, so no attribute is left to copy.
void KeepPermissions(const OpenFile&, const Existing&) {}

// Reads 64 KiB at a time until ReadFile returns zero bytes, the end of file on a synchronous
// handle; data is cleared first, so on failure it holds only what was read.
ErrorCode ReadAll(const OpenFile& file, std::string& data) {
  data.clear();
  char buffer[1 << 16];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(Handle(file), buffer, sizeof buffer, &n, nullptr)) return GetLastError();
    if (n == 0) return 0;
    data.append(buffer, n);
  }
}

// At most 1 MiB per call keeps each chunk within a DWORD; a call that writes nothing is reported
// as a full disk instead of looping forever.
ErrorCode WriteFromStart(const OpenFile& file, const std::string& data) {
  if (const ErrorCode error = MoveTo(file, 0)) return error;
  size_t written = 0;
  while (written < data.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(data.size() - written, 1u << 20));
    DWORD n = 0;
    if (!WriteFile(Handle(file), data.data() + written, chunk, &n, nullptr)) return GetLastError();
    if (n == 0) return ERROR_DISK_FULL;
    written += n;
  }
  return 0;
}

// Sets the file's length to size, so new content shorter than the old leaves no old tail behind
// it.
ErrorCode EndAt(const OpenFile& file, std::uint64_t size) {
  if (const ErrorCode error = MoveTo(file, size)) return error;
  return SetEndOfFile(Handle(file)) ? 0 : GetLastError();
}

ErrorCode Flush(const OpenFile& file) {
  return FlushFileBuffers(Handle(file)) ? 0 : GetLastError();
}

ErrorCode Close(const OpenFile& file) {
  return CloseHandle(Handle(file)) ? 0 : GetLastError();
}

// Through to the disk before it returns.
ErrorCode Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
             ? 0
             : GetLastError();
}

// The result of DeleteFileW is ignored, so nothing tells whether the file was there or removed.
void Remove(const std::filesystem::path& path) {
  DeleteFileW(path.c_str());
}

// The rename went through to the disk already.
void FlushFolder(const std::filesystem::path&) {}

unsigned long ProcessId() {
  return GetCurrentProcessId();
}

}  // namespace report::system
