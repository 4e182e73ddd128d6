// Saving the result page: the file holds exactly the bytes, a failed save keeps the old file and
// leaves nothing behind. The tests run as root, whom permission bits do not stop: a failure here
// comes from something root cannot bypass (a file size limit, a full or read-only file system,
// an immutable file or folder, the program's own check of a file's mode bits), or the save runs
// in a child process that has given up root for the uid of nobody.
#include "export/save_file.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace report {
namespace {

namespace fs = std::filesystem;
using text::Bytes;

class SaveFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/cx-save-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    for (const fs::path& path : immutable_) SetImmutable(path, false);
    if (!mounted_.empty()) umount2(mounted_.c_str(), MNT_DETACH);
    std::error_code ignored;
    // Folders a test closed are opened again, so that a user who is not root can remove them.
    for (auto it = fs::recursive_directory_iterator(folder_, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
      if (it->is_directory(ignored)) {
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
      }
    }
    fs::remove_all(folder_, ignored);
  }

  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void Write(const fs::path& path, const std::string& data) {
    std::ofstream(path, std::ios::binary) << data;
  }
  // The names in a folder, to see that no temporary file is left.
  static std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  // The immutable flag (chattr +i), which stops root too; false where the file system or the
  // process's capabilities do not allow it.
  static bool SetImmutable(const fs::path& path, bool on) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd == -1) return false;
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(fd);
    return done;
  }
  void MakeImmutable(const fs::path& path) {
    if (!SetImmutable(path, true)) GTEST_SKIP() << "no immutable flag here: " << path;
    immutable_.push_back(path);
  }

  static struct stat Stat(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info;
  }

  fs::path folder_;
  fs::path mounted_;
  std::vector<fs::path> immutable_;
};

// The uid and gid of nobody, for the saves made as an ordinary user.
constexpr uid_t kNobody = 65534;
bool RunningAsRoot() {
  return geteuid() == 0;
}

// SaveFile as an ordinary user: as root, in a child process that has become nobody, for whom
// permission bits count; as anyone else, right here.
std::optional<text::Text> SaveAsOrdinaryUser(const fs::path& target, const Bytes& bytes) {
  if (!RunningAsRoot()) return SaveFile(target, bytes);
  int channel[2];
  if (pipe(channel) != 0) throw std::runtime_error("no pipe");
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
    const std::optional<text::Text> reason = SaveFile(target, bytes);
    const std::string answer = reason ? "failed:" + *reason : "saved";
    const bool sent =
        write(channel[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
    _exit(sent ? 0 : 3);
  }
  close(channel[1]);
  std::string answer;
  char buffer[256];
  for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, n);
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("the save as nobody did not run: status " + std::to_string(status));
  }
  if (answer == "saved") return std::nullopt;
  return answer.substr(std::string("failed:").size());
}

// SaveFile under a file size limit of 64 KiB, which stops a write whoever runs it; the signal it
// raises is ignored, as the write's error is what counts.
std::optional<text::Text> SaveUnderAFileSizeLimit(const fs::path& target, const Bytes& bytes) {
  rlimit old{};
  if (getrlimit(RLIMIT_FSIZE, &old) != 0) throw std::runtime_error("no file size limit");
  rlimit limited = old;
  limited.rlim_cur = 64 * 1024;
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  if (setrlimit(RLIMIT_FSIZE, &limited) != 0) throw std::runtime_error("no file size limit");
  std::optional<text::Text> reason = SaveFile(target, bytes);
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  return reason;
}

// Hands the path to nobody when the save runs as nobody.
void OwnedByTheUser(const fs::path& path) {
  if (RunningAsRoot()) {
    ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0) << path;
  }
}

// A result page as the program saves it: GBK, CR LF, and a zero byte from the server's page.
const Bytes kPage{std::string("<P><B>您的必修加权平均分：82</B></P><html>\r\n成绩") +
                  std::string(1, '\0') + "\xff</html>"};

TEST_F(SaveFileTest, WritesExactlyTheBytes) {
  const fs::path target = folder_ / "2014111澄溪成绩查询结果.html";
  EXPECT_EQ(SaveFile(target, kPage), std::nullopt);
  EXPECT_EQ(Read(target), kPage.data);
  EXPECT_EQ(Names(folder_), std::set<std::string>{target.filename().string()});
}

TEST_F(SaveFileTest, WritesAnEmptyPage) {
  const fs::path target = folder_ / "empty.html";
  EXPECT_EQ(SaveFile(target, Bytes{}), std::nullopt);
  EXPECT_TRUE(fs::exists(target));
  EXPECT_EQ(fs::file_size(target), 0u);
}

TEST_F(SaveFileTest, ReplacesAnExistingFileWhole) {
  const fs::path target = folder_ / "report.html";
  Write(target, std::string(4096, 'x'));
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(SaveFile(target, kPage), std::nullopt);
  EXPECT_EQ(Read(target), kPage.data) << "nothing of the longer old file remains";
  EXPECT_EQ(SaveFile(target, kPage), std::nullopt);
  EXPECT_EQ(Read(target), kPage.data);
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read)
      << "the replaced file keeps its permissions";
  EXPECT_EQ(Names(folder_), std::set<std::string>{"report.html"});
}

TEST_F(SaveFileTest, FollowsALinkToTheFile) {
  const fs::path file = folder_ / "real.html";
  const fs::path link = folder_ / "link.html";
  Write(file, "old");
  fs::create_symlink(file, link);
  EXPECT_EQ(SaveFile(link, kPage), std::nullopt);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Read(file), kPage.data);
}

TEST_F(SaveFileTest, FailsInAFolderThatDoesNotExist) {
  const fs::path target = folder_ / "gone" / "report.html";
  const std::optional<text::Text> reason = SaveFile(target, kPage);
  ASSERT_TRUE(reason.has_value());
  EXPECT_EQ(*reason, "文件夹不存在");
  EXPECT_FALSE(fs::exists(folder_ / "gone"));
  EXPECT_TRUE(Names(folder_).empty());
}

TEST_F(SaveFileTest, FailsWhenTheFolderWasRemovedSinceTheLastSave) {
  const fs::path target = folder_ / "year" / "report.html";
  fs::create_directory(folder_ / "year");
  ASSERT_EQ(SaveFile(target, kPage), std::nullopt);
  fs::remove_all(folder_ / "year");
  EXPECT_TRUE(SaveFile(target, kPage).has_value());
  EXPECT_TRUE(Names(folder_).empty());
}

TEST_F(SaveFileTest, FailsWhenTheFolderIsAFile) {
  Write(folder_ / "notes", "mine");
  EXPECT_TRUE(SaveFile(folder_ / "notes" / "report.html", kPage).has_value());
  EXPECT_EQ(Read(folder_ / "notes"), "mine");
  EXPECT_EQ(Names(folder_), std::set<std::string>{"notes"});
}

TEST_F(SaveFileTest, FailsWhenTheTargetIsAFolder) {
  const fs::path target = folder_ / "report.html";
  fs::create_directory(target);
  Write(target / "inside.txt", "kept");
  const std::optional<text::Text> reason = SaveFile(target, kPage);
  ASSERT_TRUE(reason.has_value());
  EXPECT_EQ(*reason, "所选路径是一个文件夹");
  EXPECT_EQ(Read(target / "inside.txt"), "kept");
  EXPECT_EQ(Names(folder_), std::set<std::string>{"report.html"});
  EXPECT_TRUE(SaveFile(folder_ / "sub/", kPage).has_value()) << "a path without a file name";
}

// --- Read-only files --------------------------------------------------------------------------

TEST_F(SaveFileTest, AReadOnlyFileIsLeftUntouched) {
  // No write permission for anyone: root could replace it, the program does not.
  const fs::path target = folder_ / "report.html";
  Write(target, "the old report");
  fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const ino_t inode = Stat(target).st_ino;
  EXPECT_EQ(SaveFile(target, kPage), "文件为只读");
  EXPECT_EQ(Read(target), "the old report");
  EXPECT_EQ(Stat(target).st_ino, inode) << "the same file, not a copy";
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(Names(folder_), std::set<std::string>{"report.html"});
}

TEST_F(SaveFileTest, AReadOnlyFileReachedThroughALinkIsLeftUntouched) {
  const fs::path file = folder_ / "real.html";
  Write(file, "the old report");
  fs::permissions(file, fs::perms::owner_read);
  fs::create_symlink(file, folder_ / "link.html");
  EXPECT_EQ(SaveFile(folder_ / "link.html", kPage), "文件为只读");
  EXPECT_EQ(Read(file), "the old report");
  EXPECT_TRUE(fs::is_symlink(folder_ / "link.html"));
}

TEST_F(SaveFileTest, AnImmutableFileIsLeftUntouched) {
  const fs::path target = folder_ / "report.html";
  Write(target, "the old report");
  MakeImmutable(target);
  EXPECT_EQ(SaveFile(target, kPage), "文件为只读");
  EXPECT_EQ(Read(target), "the old report");
  EXPECT_EQ(Names(folder_), std::set<std::string>{"report.html"});
}

TEST_F(SaveFileTest, AFileTheUserMayNotWriteIsLeftUntouchedInAFolderTheUserMayWrite) {
  // Writable by its owner (root) only, and the user is nobody; the folder is open to all, so a
  // rename would replace the file.
  if (!RunningAsRoot()) GTEST_SKIP() << "needs a file of another owner";
  fs::permissions(folder_, fs::perms::all);
  const fs::path target = folder_ / "report.html";
  Write(target, "the old report");
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  EXPECT_EQ(SaveAsOrdinaryUser(target, kPage), "文件为只读");
  EXPECT_EQ(Read(target), "the old report");
  EXPECT_EQ(Names(folder_), std::set<std::string>{"report.html"});
}

// --- Folders that take no new file -------------------------------------------------------------

TEST_F(SaveFileTest, AWritableFileInAnImmutableFolderIsWrittenInPlace) {
  const fs::path locked = folder_ / "locked";
  fs::create_directory(locked);
  const fs::path target = locked / "report.html";
  Write(target, std::string(4096, 'x'));
  const ino_t inode = Stat(target).st_ino;
  MakeImmutable(locked);
  EXPECT_EQ(SaveFile(target, kPage), std::nullopt);
  EXPECT_EQ(Read(target), kPage.data) << "nothing of the longer old file remains";
  EXPECT_EQ(Stat(target).st_ino, inode) << "written in place";
  EXPECT_EQ(Names(locked), std::set<std::string>{"report.html"});
  EXPECT_EQ(SaveFile(target, kPage), std::nullopt) << "and again";
  EXPECT_EQ(Read(target), kPage.data);
}

TEST_F(SaveFileTest, AWritableFileInAFolderTheUserMayNotWriteIsWrittenInPlace) {
  fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec |
                               fs::perms::group_read | fs::perms::others_read);
  const fs::path locked = folder_ / "locked";
  fs::create_directory(locked);
  const fs::path target = locked / "report.html";
  Write(target, std::string(4096, 'x'));
  OwnedByTheUser(target);
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  const ino_t inode = Stat(target).st_ino;
  EXPECT_EQ(SaveAsOrdinaryUser(target, kPage), std::nullopt);
  EXPECT_EQ(Read(target), kPage.data) << "nothing of the longer old file remains";
  EXPECT_EQ(Stat(target).st_ino, inode) << "written in place";
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Names(locked), std::set<std::string>{"report.html"});
}

TEST_F(SaveFileTest, AFolderThatTakesNoNewFileSaysSo) {
  const fs::path locked = folder_ / "locked";
  fs::create_directory(locked);
  MakeImmutable(locked);
  EXPECT_EQ(SaveFile(locked / "report.html", kPage), "文件夹不允许新建文件");
  EXPECT_TRUE(Names(locked).empty());
}

TEST_F(SaveFileTest, AFolderTheUserMayNotWriteSaysSo) {
  fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec |
                               fs::perms::group_read | fs::perms::others_read);
  const fs::path locked = folder_ / "locked";
  fs::create_directory(locked);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  EXPECT_EQ(SaveAsOrdinaryUser(locked / "report.html", kPage), "文件夹不允许新建文件");
  EXPECT_TRUE(Names(locked).empty());
}

TEST_F(SaveFileTest, AFailedWriteInPlacePutsTheOldContentsBack) {
  const fs::path locked = folder_ / "locked";
  fs::create_directory(locked);
  const fs::path target = locked / "report.html";
  Write(target, "the old report");
  MakeImmutable(locked);
  EXPECT_EQ(SaveUnderAFileSizeLimit(target, Bytes{std::string(1 << 20, 'a')}), "文件过大");
  EXPECT_EQ(Read(target), "the old report");
}

TEST_F(SaveFileTest, FailedWriteKeepsTheOldFile) {
  const fs::path target = folder_ / "report.html";
  Write(target, "the old report");
  const std::optional<text::Text> reason =
      SaveUnderAFileSizeLimit(target, Bytes{std::string(1 << 20, 'a')});
  ASSERT_TRUE(reason.has_value());
  EXPECT_EQ(*reason, "文件过大");
  EXPECT_EQ(Read(target), "the old report");
  EXPECT_EQ(Names(folder_), std::set<std::string>{"report.html"});
}

TEST_F(SaveFileTest, FullFileSystemKeepsTheOldFile) {
  // A small tmpfs in a mount namespace of this process alone, so nothing outlives the test.
  if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    GTEST_SKIP() << "no mount namespace here";
  }
  const fs::path disk = folder_ / "disk";
  fs::create_directory(disk);
  if (mount("cx-test", disk.c_str(), "tmpfs", 0, "size=64k") != 0) {
    GTEST_SKIP() << "tmpfs cannot be mounted here";
  }
  mounted_ = disk;
  const fs::path target = disk / "report.html";
  Write(target, "the old report");
  const std::optional<text::Text> reason = SaveFile(target, Bytes{std::string(1 << 20, 'a')});
  ASSERT_TRUE(reason.has_value());
  EXPECT_EQ(*reason, "磁盘空间不足");
  EXPECT_EQ(Read(target), "the old report");
  EXPECT_EQ(Names(disk), std::set<std::string>{"report.html"});
  EXPECT_EQ(SaveFile(target, kPage), std::nullopt) << "the space the failed save took is free";
  EXPECT_EQ(Read(target), kPage.data);
}

TEST_F(SaveFileTest, AReadOnlyFileSystemSaysSo) {
  // A read-only bind mount in a mount namespace of this process alone.
  if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    GTEST_SKIP() << "no mount namespace here";
  }
  const fs::path disk = folder_ / "disk";
  fs::create_directory(disk);
  Write(disk / "report.html", "the old report");
  if (mount(disk.c_str(), disk.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    GTEST_SKIP() << "no bind mount here";
  }
  mounted_ = disk;
  ASSERT_EQ(mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0);
  EXPECT_EQ(SaveFile(disk / "report.html", kPage), "磁盘为只读");
  EXPECT_EQ(Read(disk / "report.html"), "the old report");
  EXPECT_EQ(SaveFile(disk / "new.html", kPage), "磁盘为只读");
  EXPECT_EQ(Names(disk), std::set<std::string>{"report.html"});
}

}  // namespace
}  // namespace report
