// The file-system calls of a save on POSIX, and what their errno values mean to a student.
#include "export/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "export/save_failure_reasons.h"

namespace report::system {

namespace {

// The int descriptor is widened into handle on opening, so narrowing it back gives the same value.
int Descriptor(const OpenFile& file) {
  return static_cast<int>(file.handle);
}

// errno as the code of the call that just failed.
ErrorCode LastError() {
  // Must be read right after the failing call, before any other call can change errno.
  return static_cast<ErrorCode>(errno);
}

}  // namespace

// Several errno values can share one reason, e.g. ENOSPC and EDQUOT both give kDiskFull; other
// codes give nullopt, so callers fall back to NameOf.
std::optional<std::string_view> ReasonFor(ErrorCode error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return kDiskFull;
    case ENOENT:
    case ENOTDIR:
      return kFolderMissing;
    case EACCES:
    case EPERM:
      return kNoWritePermission;
    case EROFS:
      return kDiskReadOnly;
    case EISDIR:
      return kTargetIsFolder;
    case EFBIG:
      return kFileTooLarge;
    case ENAMETOOLONG:
      return kFileNameTooLong;
    default:
      return std::nullopt;
  }
}

text::Text NameOf(ErrorCode error) {
  // strerrorname_np gives null for a code it does not know; then the number itself is the name,
  // e.g. 9999 gives "9999".
  const char* name = strerrorname_np(static_cast<int>(error));
  return name != nullptr ? text::Text(name) : text::NumberToText(static_cast<int32_t>(error));
}

bool IsAccessDenied(ErrorCode error) {
  return error == EACCES || error == EPERM;
}

bool IsNotFound(ErrorCode error) {
  return error == ENOENT || error == ENOTDIR;
}

bool IsAlreadyThere(ErrorCode error) {
  return error == EEXIST;
}

Existing Inspect(const std::filesystem::path& path) {
  struct stat info;
  // stat follows links, and any failure, not only a missing path, gives kNothing with bits 0.
  if (stat(path.c_str(), &info) != 0) return {};
  const Existing::Kind kind = S_ISDIR(info.st_mode)   ? Existing::Kind::kFolder
                              : S_ISREG(info.st_mode) ? Existing::Kind::kFile
                                                      : Existing::Kind::kOther;
  // bits keep the whole st_mode, file-type bits included; KeepPermissions masks them off.
  return {kind, static_cast<std::uint32_t>(info.st_mode)};
}

bool IsFolder(const std::filesystem::path& path) {
  return Inspect(path).kind == Existing::Kind::kFolder;
}

// No write permission for anyone, which the program checks itself, as root would write the file
// all the same; or a file the system refuses to open for writing (permission, an immutable
// file, a read-only disk).
std::optional<std::string_view> ReadOnlyReason(const std::filesystem::path& file,
                                               const Existing& existing) {
  // The mode bits are checked first, so mode 0444 gives kReadOnlyFile even where faccessat would
  // allow root to write.
  if ((existing.bits & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return kReadOnlyFile;
  if (faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0) return std::nullopt;
  // errno still holds faccessat's failure here; EROFS separates a read-only mount from a refused
  // permission.
  if (errno == EROFS) return kDiskReadOnly;
  return kReadOnlyFile;
}

// With the permissions a new file gets.
ErrorCode CreateNew(const std::filesystem::path& path, OpenFile& file) {
  // O_EXCL makes the call fail with EEXIST when the name is taken, which CreateTemporaryFile
  // retries on; the process umask reduces 0666.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd == -1) return LastError();
  file.handle = fd;
  return 0;
}

ErrorCode OpenExisting(const std::filesystem::path& path, OpenFile& file) {
  const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd == -1) return LastError();
  file.handle = fd;
  return 0;
}

void KeepPermissions(const OpenFile& file, const Existing& replaced) {
  // 07777 keeps the permission, setuid, setgid and sticky bits and drops the type bits; a failure
  // is ignored.
  fchmod(Descriptor(file), replaced.bits & 07777);
}

ErrorCode ReadAll(const OpenFile& file, std::string& data) {
  data.clear();
  char buffer[1 << 16];
  for (;;) {
    // Reads from the current offset until read returns 0, retrying on EINTR.
    const ssize_t n = read(Descriptor(file), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    if (n == 0) return 0;
    data.append(buffer, static_cast<size_t>(n));
  }
}

ErrorCode WriteFromStart(const OpenFile& file, const std::string& data) {
  size_t written = 0;
  while (written < data.size()) {
    // pwrite leaves the file offset alone; a short write continues where it stopped, e.g. 10 bytes
    // written as 4 then 6 at offset 4.
    const ssize_t n = pwrite(Descriptor(file), data.data() + written, data.size() - written,
                             static_cast<off_t>(written));
    if (n < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    // A write of zero bytes with data left is reported as ENOSPC, so the loop cannot spin.
    if (n == 0) return ENOSPC;
    written += static_cast<size_t>(n);
  }
  return 0;
}

ErrorCode EndAt(const OpenFile& file, std::uint64_t size) {
  // Cuts the bytes past size, e.g. an old 500-byte file rewritten with 300 bytes loses bytes 300
  // to 499.
  return ftruncate(Descriptor(file), static_cast<off_t>(size)) == 0 ? 0 : LastError();
}

ErrorCode Flush(const OpenFile& file) {
  return fsync(Descriptor(file)) == 0 ? 0 : LastError();
}

ErrorCode Close(const OpenFile& file) {
  return close(Descriptor(file)) == 0 ? 0 : LastError();
}

ErrorCode Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  return rename(from.c_str(), to.c_str()) == 0 ? 0 : LastError();
}

void Remove(const std::filesystem::path& path) {
  // Used only for cleanup, so the result of unlink is ignored.
  unlink(path.c_str());
}

// A folder that cannot be flushed has the file all the same.
void FlushFolder(const std::filesystem::path& folder) {
  // O_DIRECTORY makes the open fail unless the path is a folder; fsync on it makes the new entry
  // durable.
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd == -1) return;
  fsync(fd);
  close(fd);
}

unsigned long ProcessId() {
  // Part of each temporary name, so saves from different processes do not pick the same name.
  return static_cast<unsigned long>(getpid());
}

}  // namespace report::system
