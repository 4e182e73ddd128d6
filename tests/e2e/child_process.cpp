/*
 * Starts and watches child processes for end-to-end tests on Linux. ChildProcess forks and execs a
 * program with a merged environment, stdin on /dev/null and both stdout and stderr in one output
 * file. It polls the child with non-blocking waitpid calls, keeps its exit code once reaped, and
 * on destruction stops it with SIGTERM, then SIGKILL. RunCommand runs a short command to its end
 * and collects its stdout through a pipe within a time limit. Children of both kinds are killed
 * when their parent dies, and they inherit no descriptor from 3 upward except the one a caller
 * names.
 */
#include "tests/e2e/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

// The process environment, read entry by entry as "NAME=value" strings up to a null pointer.
extern char** environ;

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// The caller's environment with the given entries set over it.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& overrides) {
  // An entry is dropped when an override starts with its name and '=': "PATH=/x" replaces
  // "PATH=/usr/bin" but not "PATHX=1". The overrides are appended after the entries that are kept.
  std::vector<std::string> merged;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string current = *entry;
    const std::string name = current.substr(0, current.find('=') + 1);
    bool overridden = false;
    for (const std::string& o : overrides) overridden = overridden || o.starts_with(name);
    if (!overridden) merged.push_back(current);
  }
  merged.insert(merged.end(), overrides.begin(), overrides.end());
  return merged;
}

// The pointers point into the strings' own buffers and end with the null that execve needs; the
// strings must outlive the pointers and stay unchanged.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A death by signal gives the negated signal number, -9 for SIGKILL, so it cannot be mistaken
  // for an exit code.
  if (WIFSIGNALED(status)) return -WTERMSIG(status);
  return -1;
}

// Closes every descriptor from 3 on but keep (-1: none). A child inherits no socket, pipe or file
// of the test: Wine's services, which outlive the program they start with, would hold a server's
// port or a pipe's end long after the session.
void CloseInheritedDescriptors(int keep) {
  // With keep 5, descriptors 3 and 4 are closed, then 6 upward; with -1, 0, 1 or 2, everything
  // from 3 upward is closed; with 3, everything from 4 upward.
  if (keep > 3) close_range(3, static_cast<unsigned>(keep) - 1, 0);
  close_range(keep >= 3 ? static_cast<unsigned>(keep) + 1 : 3, ~0u, 0);
}

// Between fork and exec only async-signal-safe calls are made.
[[noreturn]] void ExecChild(char** argv, char** envp, int outputFd, int keepOpenFd,
                            bool ignoreFileSizeSignal) {
  // A test that dies (crash, ctest time-out) takes its children with it: a server left behind
  // would hold the port of every later run.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  const int devNull = open("/dev/null", O_RDONLY);
  if (devNull != -1) dup2(devNull, STDIN_FILENO);
  if (outputFd != -1) {
    dup2(outputFd, STDOUT_FILENO);
    dup2(outputFd, STDERR_FILENO);
  }
  // Clearing FD_CLOEXEC lets this one descriptor survive execve.
  if (keepOpenFd != -1) fcntl(keepOpenFd, F_SETFD, 0);
  CloseInheritedDescriptors(keepOpenFd);
  // With SIGXFSZ ignored, a write past the file size limit fails with an error instead of killing
  // the child.
  if (ignoreFileSizeSignal) signal(SIGXFSZ, SIG_IGN);
  execve(argv[0], argv, envp);
  // Reached only when execve fails; 127 then shows as the exit code.
  _exit(127);
}

}  // namespace

ChildProcess::ChildProcess(const ChildOptions& options) {
  if (options.argv.empty()) throw HarnessError("no program to start");
  // Every allocation happens before fork, so the child only passes these prepared arrays on.
  std::vector<std::string> arguments = options.argv;
  std::vector<std::string> environment = MergedEnvironment(options.environment);
  std::vector<char*> argv = Pointers(arguments);
  std::vector<char*> envp = Pointers(environment);
  const std::string output = options.output.empty() ? "/dev/null" : options.output.string();
  // O_CLOEXEC is set on this descriptor only; the copies the child makes with dup2 do not carry
  // it.
  const int outputFd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (outputFd == -1) throw HarnessError("cannot open " + output + ": " + std::strerror(errno));

  started_ = Clock::now();
  pid_ = fork();
  if (pid_ == 0) {
    ExecChild(argv.data(), envp.data(), outputFd, options.keepOpenFd, options.ignoreFileSizeSignal);
  }
  // The parent's copy is closed whether or not fork succeeded.
  close(outputFd);
  if (pid_ < 0) throw HarnessError("cannot start " + options.argv[0]);
}

ChildProcess::~ChildProcess() {
  Stop();
}

void ChildProcess::Reap(int status) {
  exitCode_ = ExitCodeOf(status);
  pid_ = -1;
}

bool ChildProcess::Running() {
  if (pid_ <= 0) return false;
  int status = 0;
  // WNOHANG returns at once. Once the child is reaped, its code stays in exitCode_ and pid_
  // becomes -1, so no later call waits for that pid again.
  if (waitpid(pid_, &status, WNOHANG) == pid_) Reap(status);
  return pid_ > 0;
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  // Polls every 5 ms until the deadline; nullopt means the child was still running.
  while (Running() && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (Running()) return std::nullopt;
  return exitCode_;
}

void ChildProcess::Stop() {
  if (!Running()) return;
  kill(pid_, SIGTERM);
  // Two seconds' grace after SIGTERM, then SIGKILL and a blocking wait.
  if (WaitForExit(std::chrono::seconds(2))) return;
  kill(pid_, SIGKILL);
  int status = 0;
  if (waitpid(pid_, &status, 0) == pid_) Reap(status);
}

CommandResult RunCommand(const std::vector<std::string>& command,
                         const std::vector<std::string>& environment,
                         std::chrono::milliseconds limit) {
  CommandResult result;
  int pipeEnds[2];
  // With no command or no pipe, the result comes back as it was constructed.
  if (command.empty() || pipe2(pipeEnds, O_CLOEXEC) != 0) return result;
  std::vector<std::string> arguments = command;
  std::vector<std::string> merged = MergedEnvironment(environment);
  std::vector<char*> argv = Pointers(arguments);
  std::vector<char*> envp = Pointers(merged);

  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(pipeEnds[1], STDOUT_FILENO);
    if (devNull != -1) dup2(devNull, STDERR_FILENO);
    const int in = open("/dev/null", O_RDONLY);
    if (in != -1) dup2(in, STDIN_FILENO);
    CloseInheritedDescriptors(-1);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  // The parent closes the write end, so read sees end of file once the child and anything it
  // started have closed theirs.
  close(pipeEnds[1]);
  if (pid < 0) {
    close(pipeEnds[0]);
    return result;
  }

  const auto deadline = Clock::now() + limit;
  bool timedOut = false;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) {
      timedOut = true;
      break;
    }
    pollfd readable{pipeEnds[0], POLLIN, 0};
    const int ready = poll(&readable, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    // A poll that times out returns 0; the loop then recomputes `left`, finds it at or below zero,
    // and marks the time-out.
    if (ready <= 0) continue;
    char buffer[4096];
    const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    result.output.append(buffer, static_cast<size_t>(n));
  }
  close(pipeEnds[0]);
  // On a time-out the child is killed first, so the blocking waitpid returns, and the exit code
  // reported is -1.
  if (timedOut) kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  result.exitCode = timedOut ? -1 : ExitCodeOf(status);
  return result;
}

}  // namespace e2e
