// The file-system calls a save makes, as each system offers them (posix/file_system.cpp,
// win32/file_system.cpp); the steps that use them are save_file.cpp's. A call that can fail gives
// the system's error code, 0 when it did not fail.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "text/text.h"

namespace report::system {

// errno on POSIX, GetLastError() on Windows.
using ErrorCode = std::uint32_t;

// The words a failed save gives for the code (one of save_failure_reasons.h); nullopt for a code
// the program has no words for.
std::optional<std::string_view> ReasonFor(ErrorCode error);
// The system's name of the code, in ASCII: "ENOSYS", or its number.
text::Text NameOf(ErrorCode error);
// The system refused for lack of a permission.
bool IsAccessDenied(ErrorCode error);
// A folder on the path is not there.
bool IsNotFound(ErrorCode error);
// The name is taken.
bool IsAlreadyThere(ErrorCode error);

// What a path names now, a link followed; the system's own bits of it (POSIX: the mode,
// Windows: the attributes).
struct Existing {
  enum class Kind { kNothing, kFolder, kFile, kOther };
  Kind kind = Kind::kNothing;
  std::uint32_t bits = 0;
};
Existing Inspect(const std::filesystem::path& path);
bool IsFolder(const std::filesystem::path& path);
// Why the existing file may not be replaced (kReadOnlyFile, kDiskReadOnly); nullopt when it can
// be written.
std::optional<std::string_view> ReadOnlyReason(const std::filesystem::path& file,
                                               const Existing& existing);

// An open file: a descriptor on POSIX, a HANDLE on Windows.
struct OpenFile {
  std::intptr_t handle = -1;
};
// A new empty file for writing, that nothing else may open meanwhile where the system allows;
// fails (IsAlreadyThere) when the name is taken.
ErrorCode CreateNew(const std::filesystem::path& path, OpenFile& file);
// The existing file, for reading and writing.
ErrorCode OpenExisting(const std::filesystem::path& path, OpenFile& file);
// The new file gets the permissions of the one it replaces, where the system has any to copy.
void KeepPermissions(const OpenFile& file, const Existing& replaced);
ErrorCode ReadAll(const OpenFile& file, std::string& data);
// Writes the data from the file's start.
ErrorCode WriteFromStart(const OpenFile& file, const std::string& data);
// Ends the file after its first size bytes.
ErrorCode EndAt(const OpenFile& file, std::uint64_t size);
// To the disk.
ErrorCode Flush(const OpenFile& file);
ErrorCode Close(const OpenFile& file);

// Puts the file in the place of the target, in one step.
ErrorCode Rename(const std::filesystem::path& from, const std::filesystem::path& to);
void Remove(const std::filesystem::path& path);
// Makes a rename in the folder durable, where the system needs that done apart.
void FlushFolder(const std::filesystem::path& folder);
unsigned long ProcessId();

}  // namespace report::system
