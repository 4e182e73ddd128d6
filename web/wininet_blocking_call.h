// A helper thread for the blocking WinINet calls of one request (the send, the body reads), so
// that the GUI thread keeps handling its window events while a call waits for the network.
//
// Run hands one call to the helper and waits for its end in a message loop: whenever window
// messages arrive (posted, or sent from another thread or process), and at least every 100 ms,
// whileWaiting runs on the calling thread (the program passes its event pump), then
// web::ProgramEnding() is asked. Every event routine therefore still runs on the calling thread,
// one at a time, and the calling thread sees the calls in the order it makes them.
//
// When the program is ending, Run calls abandon on the calling thread (the client closes the
// request handle there, which makes a blocked call fail) and returns false at once, without
// waiting for the helper: the helper finishes the call alone and ends. So a call must own (share)
// everything it touches, never point into the caller's stack. An exception out of whileWaiting
// abandons the same way, then passes on. Once abandoned, every later Run returns false at once.
#pragma once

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

  // True when call ran to its end; false when it was abandoned.
  bool Run(std::function<void()> call, const std::function<void()>& whileWaiting,
           const std::function<void()>& abandon);

 private:
  struct Shared;
  void Abandon(const std::function<void()>& abandon);
  std::shared_ptr<Shared> shared_;
  bool started_ = false;
  bool abandoned_ = false;
};

}  // namespace web
