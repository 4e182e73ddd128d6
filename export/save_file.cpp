// Saving: the bytes go to a temporary file in the target's folder, are flushed to the disk, and
// the temporary file replaces the target in one rename, so the target is either the old file,
// untouched, or the new one whole. What each step does on the system is file_system.h's.
#include "export/save_file.h"

#include <string>

#include "export/file_system.h"
#include "export/save_failure_reasons.h"

namespace report {

namespace {

namespace fs = std::filesystem;
using system::ErrorCode;
using text::Text;
using Kind = system::Existing::Kind;

Text FailureReason(ErrorCode error) {
  if (const std::optional<std::string_view> reason = system::ReasonFor(error)) return Text(*reason);
  // The system's own message would follow its language, whose text need not be GBK.
  return text::JoinTexts(Text(kSystemErrorPrefix), system::NameOf(error));
}

// Why no new file could be made in the folder: a folder that exists is not said to be missing.
Text FolderFailure(const fs::path& folder, ErrorCode error) {
  if (system::IsAccessDenied(error) || (system::IsNotFound(error) && system::IsFolder(folder))) {
    return Text(kFolderRefusesNewFiles);
  }
  return FailureReason(error);
}

// The file a link names, so that it gets the bytes and the link stays.
fs::path FollowLink(const fs::path& target) {
  std::error_code error;
  if (!fs::is_symlink(fs::symlink_status(target, error))) return target;
  fs::path resolved = fs::weakly_canonical(target, error);
  return error ? target : resolved;
}

// An unused name in the folder, created empty. The name is short, so a target name near the
// length limit still leaves room for it.
ErrorCode CreateTemporaryFile(const fs::path& folder, fs::path& temporary, system::OpenFile& file) {
  static unsigned counter = 0;
  ErrorCode error = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = folder / (".cx-save-" + std::to_string(system::ProcessId()) + "-" +
                          std::to_string(counter++) + ".tmp");
    error = system::CreateNew(temporary, file);
    if (!system::IsAlreadyThere(error)) return error;
  }
  return error;
}

// Writes the data from the start of the file and ends the file after it.
ErrorCode Overwrite(const system::OpenFile& file, const std::string& data) {
  if (const ErrorCode error = system::WriteFromStart(file, data)) return error;
  return system::EndAt(file, data.size());
}

// For a folder that takes no new file but holds a file that can be written: the bytes go into
// that file itself. Not atomic, so the old contents are kept in memory and written back when
// the new ones cannot be written whole.
std::optional<Text> WriteInPlace(const fs::path& target, const std::string& data) {
  system::OpenFile file;
  if (const ErrorCode error = system::OpenExisting(target, file)) return FailureReason(error);
  std::string old;
  if (const ErrorCode error = system::ReadAll(file, old)) {
    system::Close(file);
    return FailureReason(error);
  }
  ErrorCode error = Overwrite(file, data);
  if (error == 0) error = system::Flush(file);
  if (error != 0) {
    if (Overwrite(file, old) == 0) system::Flush(file);
    system::Close(file);
    return FailureReason(error);
  }
  if (const ErrorCode closeError = system::Close(file)) return FailureReason(closeError);
  return std::nullopt;
}

}  // namespace

std::optional<Text> SaveFile(const fs::path& target, const text::Bytes& bytes) {
  const fs::path destination = FollowLink(target);
  if (destination.filename().empty()) return Text(kInvalidFileName);
  const fs::path folder = destination.has_parent_path() ? destination.parent_path() : fs::path(".");

  // The file there now: a folder is not replaced, a read-only file is left as it is.
  const system::Existing existing = system::Inspect(destination);
  if (existing.kind == Kind::kFolder) return Text(kTargetIsFolder);
  const bool replacingFile = existing.kind == Kind::kFile;
  if (replacingFile) {
    if (const auto reason = system::ReadOnlyReason(destination, existing)) return Text(*reason);
  }

  fs::path temporary;
  system::OpenFile file;
  if (const ErrorCode error = CreateTemporaryFile(folder, temporary, file)) {
    if (replacingFile && system::IsAccessDenied(error))
      return WriteInPlace(destination, bytes.data);
    return FolderFailure(folder, error);
  }
  // Replacing a file keeps its permissions, as writing into it would.
  if (replacingFile) system::KeepPermissions(file, existing);

  const auto fail = [&](ErrorCode error) -> std::optional<Text> {
    system::Remove(temporary);
    return FailureReason(error);
  };
  ErrorCode error = system::WriteFromStart(file, bytes.data);
  if (error == 0) error = system::Flush(file);
  if (error != 0) {
    system::Close(file);
    return fail(error);
  }
  if (const ErrorCode closeError = system::Close(file)) return fail(closeError);
  if (const ErrorCode renameError = system::Rename(temporary, destination)) {
    system::Remove(temporary);
    // The folder took the new file but will not let it replace the old one (a sticky folder and
    // a file of another owner, a file that may be written but not deleted): the old file, which
    // can be written, takes the bytes.
    if (replacingFile && system::IsAccessDenied(renameError)) {
      return WriteInPlace(destination, bytes.data);
    }
    return FailureReason(renameError);
  }
  system::FlushFolder(folder);
  return std::nullopt;
}

}  // namespace report
