#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "export/save_failure_reasons.h"
#include "export/save_file.h"

namespace report {

namespace {

namespace fs = std::filesystem;
using text::Text;

Text FailureReason(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return "磁盘空间不足";
    case ENOENT:
    case ENOTDIR:
      return Text(kFolderMissing);
    case EACCES:
    case EPERM:
      return "没有写入权限";
    case EROFS:
      return Text(kDiskReadOnly);
    case EISDIR:
      return "所选路径是一个文件夹";
    case EFBIG:
      return "文件过大";
    case ENAMETOOLONG:
      return "文件名过长";
    default:
      break;
  }
  // strerror would follow the locale, whose text need not be GBK; the code's name is ASCII.
  const char* name = strerrorname_np(error);
  return text::JoinTexts(Text("系统错误 "), name ? Text(name) : text::NumberToText(error));
}

// Why no new file could be made in the folder: a folder that exists is not said to be missing.
Text FolderFailure(const fs::path& folder, int error) {
  struct stat info;
  const bool isFolder = stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  switch (error) {
    case EACCES:
    case EPERM:
      return Text(kFolderRefusesNewFiles);
    case ENOENT:
    case ENOTDIR:
      return Text(isFolder ? kFolderRefusesNewFiles : kFolderMissing);
    default:
      return FailureReason(error);
  }
}

// A file the student may not change: no write permission for anyone (which the program checks
// itself, as root would write it all the same), or one the system refuses to open for writing
// (permission, an immutable file, a read-only disk). nullopt when it can be written.
std::optional<Text> ReadOnlyReason(const fs::path& file, const struct stat& info) {
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return Text(kReadOnlyFile);
  if (faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0) return std::nullopt;
  if (errno == EROFS) return FailureReason(EROFS);
  return Text(kReadOnlyFile);
}

// An unused name in the folder, created empty with the permissions a new file gets. The name is
// short, so a target name near the length limit still leaves room for it.
int CreateTemporaryFile(const fs::path& folder, fs::path& temporary) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = folder /
                (".cx-save-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".tmp");
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd != -1 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Writes the data at the offset; false with errno set when not all of it could be written.
bool WriteAllAt(int fd, const std::string& data, off_t offset) {
  size_t written = 0;
  while (written < data.size()) {
    const ssize_t n = pwrite(fd, data.data() + written, data.size() - written,
                             offset + static_cast<off_t>(written));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    written += static_cast<size_t>(n);
  }
  return true;
}

bool ReadAll(int fd, std::string& data) {
  data.clear();
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    data.append(buffer, static_cast<size_t>(n));
  }
}

// The rename itself is made durable by flushing the folder; a folder that cannot be flushed
// has the file all the same.
void FlushFolder(const fs::path& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd == -1) return;
  fsync(fd);
  close(fd);
}

// For a folder that takes no new file but holds a file that can be written: the bytes go into
// that file itself. Not atomic, so the old contents are kept in memory and written back when
// the new ones cannot be written whole.
std::optional<Text> WriteInPlace(const fs::path& file, const std::string& data) {
  const int fd = open(file.c_str(), O_RDWR | O_CLOEXEC);
  if (fd == -1) return FailureReason(errno);
  std::string old;
  if (!ReadAll(fd, old)) {
    const int reason = errno;
    close(fd);
    return FailureReason(reason);
  }
  if (!WriteAllAt(fd, data, 0) || ftruncate(fd, static_cast<off_t>(data.size())) != 0 ||
      fsync(fd) != 0) {
    const int reason = errno;
    if (WriteAllAt(fd, old, 0)) {
      if (ftruncate(fd, static_cast<off_t>(old.size())) == 0) fsync(fd);
    }
    close(fd);
    return FailureReason(reason);
  }
  if (close(fd) != 0) return FailureReason(errno);
  return std::nullopt;
}

}  // namespace

std::optional<Text> SaveFile(const fs::path& target, const text::Bytes& bytes) {
  fs::path destination = target;
  std::error_code error;
  if (fs::is_symlink(fs::symlink_status(target, error))) {
    fs::path resolved = fs::weakly_canonical(target, error);
    if (!error) destination = resolved;
  }
  if (destination.filename().empty()) return "文件名无效";
  const fs::path folder = destination.has_parent_path() ? destination.parent_path() : ".";

  // The file there now: a folder is not replaced, a read-only file is left as it is.
  struct stat old;
  const bool replacing = stat(destination.c_str(), &old) == 0;
  if (replacing && S_ISDIR(old.st_mode)) return FailureReason(EISDIR);
  const bool replacingFile = replacing && S_ISREG(old.st_mode);
  if (replacingFile) {
    if (auto reason = ReadOnlyReason(destination, old)) return reason;
  }

  fs::path temporary;
  const int fd = CreateTemporaryFile(folder, temporary);
  if (fd == -1) {
    const int reason = errno;
    if (replacingFile && (reason == EACCES || reason == EPERM)) {
      return WriteInPlace(destination, bytes.data);
    }
    return FolderFailure(folder, reason);
  }

  // Replacing a file keeps its permissions, as writing into it would.
  if (replacingFile) fchmod(fd, old.st_mode & 07777);

  const auto fail = [&](int reason) -> std::optional<Text> {
    unlink(temporary.c_str());
    return FailureReason(reason);
  };
  if (!WriteAllAt(fd, bytes.data, 0) || fsync(fd) != 0) {
    const int reason = errno;
    close(fd);
    return fail(reason);
  }
  if (close(fd) != 0) return fail(errno);
  if (rename(temporary.c_str(), destination.c_str()) != 0) {
    const int reason = errno;
    unlink(temporary.c_str());
    // The folder took the new file but will not let it replace the old one (a sticky folder
    // and a file of another owner): the old file, which can be written, takes the bytes.
    if (replacingFile && (reason == EACCES || reason == EPERM)) {
      return WriteInPlace(destination, bytes.data);
    }
    return FailureReason(reason);
  }
  FlushFolder(folder);
  return std::nullopt;
}

}  // namespace report
