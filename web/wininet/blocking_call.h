// A helper thread for the blocking WinINet calls of one request (the send, the body reads), so
// that the GUI thread keeps handling its window events while a call waits for the network.
//
// Run hands one call to the helper and waits for its end in a message loop: whenever window
// messages arrive (posted, or sent from another thread or process), and at least every 100 ms,
// whileWaiting runs on the calling thread (the program passes its event pump), then
// web::ProgramEnding() is asked. Every event routine therefore still runs on the calling thread,
// one at a time, and the calling thread sees the calls in the order it makes them.
//
// When the program is ending, or the deadline has passed, Run calls abandon on the calling thread
// and returns false at once, without waiting for the helper: the program ends at once, and a
// helper still blocked in the network ends its call when the library gives up, or dies with the
// process. A call must therefore own (share) everything it touches, the library's handles
// included (the helper closes them when its call returns, so no handle is closed under it or
// used once closed), never point into the caller's stack, and a call that loops asks
// CallAbandoned() between its steps. An exception out of whileWaiting abandons the same way,
// then passes on. Once abandoned, and when the program is already ending, every later Run
// returns false at once.
//
// A helper serves one call at a time: Run is not entered again while it waits (whileWaiting may
// start other requests, each with its own helper).
#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace web {

class BlockingCallThread {
 public:
  BlockingCallThread();
  // Lets the helper end after its call, if one still runs; never waits for it.
  ~BlockingCallThread();
  BlockingCallThread(const BlockingCallThread&) = delete;
  BlockingCallThread& operator=(const BlockingCallThread&) = delete;

  using Deadline = std::chrono::steady_clock::time_point;

  // True when call ran to its end; false when it was abandoned.
  bool Run(std::function<void()> call, const std::function<void()>& whileWaiting,
           const std::function<void()>& abandon, Deadline deadline = Deadline::max());

  // On a helper thread: true once the waiting thread abandoned the call it runs. Elsewhere false.
  static bool CallAbandoned();

 private:
  struct Shared;
  void Abandon(const std::function<void()>& abandon);
  std::shared_ptr<Shared> shared_;
  bool started_ = false;
  bool abandoned_ = false;
  bool running_ = false;
};

}  // namespace web
