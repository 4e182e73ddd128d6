#include "web/wininet/blocking_call.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <system_error>
#include <thread>
#include <utility>

#include "web/event_pump.h"

namespace web {

namespace {
// The longest the waiting thread goes without running whileWaiting, should a wake-up be missed.
constexpr DWORD kPumpAtLeastEveryMs = 100;

// On a helper thread, the end flag of the call it runs.
thread_local const std::atomic<bool>* t_callQuit = nullptr;
}  // namespace

// What the helper and the waiting thread share; the helper keeps it alive after an abandon.
struct BlockingCallThread::Shared {
  HANDLE wake = CreateEventW(nullptr, FALSE, FALSE, nullptr);  // a call or the end is there
  HANDLE done = CreateEventW(nullptr, FALSE, FALSE, nullptr);  // the call has returned
  std::function<void()> call;
  std::atomic<bool> quit{false};

  Shared() = default;
  Shared(const Shared&) = delete;
  Shared& operator=(const Shared&) = delete;
  ~Shared() {
    CloseHandle(wake);
    CloseHandle(done);
  }

  static void Serve(const std::shared_ptr<Shared>& shared) {
    t_callQuit = &shared->quit;
    for (;;) {
      WaitForSingleObject(shared->wake, INFINITE);
      if (shared->quit) return;
      shared->call();
      shared->call = nullptr;
      SetEvent(shared->done);
    }
  }
};

BlockingCallThread::BlockingCallThread() : shared_(std::make_shared<Shared>()) {}

BlockingCallThread::~BlockingCallThread() {
  shared_->quit = true;
  SetEvent(shared_->wake);
}

bool BlockingCallThread::CallAbandoned() {
  return t_callQuit != nullptr && *t_callQuit;
}

void BlockingCallThread::Abandon(const std::function<void()>& abandon) {
  abandoned_ = true;
  shared_->quit = true;
  SetEvent(shared_->wake);
  if (abandon) abandon();
}

bool BlockingCallThread::Run(std::function<void()> call, const std::function<void()>& whileWaiting,
                             const std::function<void()>& abandon, Deadline deadline) {
  assert(!running_ && "a helper serves one call at a time");
  if (abandoned_ || shared_->wake == nullptr || shared_->done == nullptr) return false;
  const auto pastDeadline = [deadline] { return std::chrono::steady_clock::now() >= deadline; };
  if (ProgramEnding() || pastDeadline()) {
    // Begun after the end: the call would only delay it.
    Abandon(abandon);
    return false;
  }
  if (!started_) {
    try {
      std::thread([shared = shared_] { Shared::Serve(shared); }).detach();
    } catch (const std::system_error&) {
      call();  // no thread to be had: the call blocks this thread, as a plain call would
      return true;
    }
    started_ = true;
  }
  running_ = true;
  struct Running {
    bool& flag;
    ~Running() { flag = false; }
  } running{running_};
  shared_->call = std::move(call);
  SetEvent(shared_->wake);
  for (;;) {
    const auto untilDeadline = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    const DWORD wait = static_cast<DWORD>(
        std::clamp<int64_t>(untilDeadline.count(), 0, int64_t{kPumpAtLeastEveryMs}));
    const DWORD woken = MsgWaitForMultipleObjects(1, &shared_->done, FALSE, wait, QS_ALLINPUT);
    if (woken == WAIT_OBJECT_0) return true;
    if (woken == WAIT_FAILED) {
      // Nothing to wait on any more: pumping on would spin without a pause.
      Abandon(abandon);
      return false;
    }
    try {
      if (whileWaiting) whileWaiting();
    } catch (...) {
      Abandon(abandon);
      throw;
    }
    if (ProgramEnding() || pastDeadline()) {
      Abandon(abandon);
      return false;
    }
  }
}

}  // namespace web
