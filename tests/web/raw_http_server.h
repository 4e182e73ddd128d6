// A loopback HTTP server for tests that need to see the exact bytes of each request and to
// answer with exact bytes: whole answers, answers cut short, pauses, silence. Every connection
// runs in its own thread, so an exchange may run inside another one's wait. The same server
// runs on Linux and Windows, over socket_shim.h.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "socket_shim.h"

namespace webtest {

// One thing the server does while answering a request.
struct Step {
  enum class Kind { kSend, kPause, kClose };
  Kind kind = Kind::kSend;
  std::string bytes;     // kSend
  int milliseconds = 0;  // kPause
};
using Script = std::vector<Step>;

Step Send(std::string bytes);
Step Pause(int milliseconds);
Step CloseConnection();

// A complete answer with Content-Length and "Connection: close", then the close.
Script Answer(const std::string& statusLine, const std::string& headerLines,
              const std::string& body);
// Answer with status 200 OK.
Script Ok(const std::string& body, const std::string& headerLines = "");
// A complete answer with Content-Length; the connection stays open for the next request.
Script KeptAnswer(const std::string& statusLine, const std::string& headerLines,
                  const std::string& body);

class RawHttpServer {
 public:
  // answer gets each request's raw bytes (header block and body) and says what to do. The
  // server listens on 127.0.0.1, or on ::1 with ipv6.
  explicit RawHttpServer(std::function<Script(const std::string& request)> answer,
                         bool ipv6 = false);
  ~RawHttpServer();
  RawHttpServer(const RawHttpServer&) = delete;
  RawHttpServer& operator=(const RawHttpServer&) = delete;

  int Port() const { return port_; }
  // "http://127.0.0.1:<port>/" ("http://[::1]:<port>/" with ipv6)
  std::string Base() const;
  // Every request received so far, in order of arrival.
  std::vector<std::string> Requests() const;
  // The connections accepted so far.
  int Connections() const { return accepted_; }

 private:
  void AcceptLoop();
  void Serve(shim::Socket socket);
  bool Run(shim::Socket socket, const Script& script);

  std::function<Script(const std::string&)> answer_;
  shim::Socket listener_ = shim::kNoSocket;
  int port_ = 0;
  bool ipv6_ = false;
  std::atomic<bool> stopping_{false};
  std::atomic<int> accepted_{0};
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

// The Accept line every request of the program carries.
inline const std::string kAcceptLine =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, "
    "application/x-shockwave-flash, application/vnd.ms-excel, application/vnd.ms-powerpoint, "
    "application/msword, */*\r\n";

// How often needle occurs in haystack (overlapping ones too).
int Count(const std::string& haystack, const std::string& needle);

// A loopback port where nothing listens (connections are refused).
int UnusedPort();

// A loopback listener that never accepts and whose queue is already full, so that a further
// connection is never completed.
class FullListener {
 public:
  FullListener();
  ~FullListener();
  FullListener(const FullListener&) = delete;
  FullListener& operator=(const FullListener&) = delete;
  int Port() const { return port_; }

 private:
  shim::Socket listener_ = shim::kNoSocket;
  int port_ = 0;
  std::vector<shim::Socket> queued_;
};

// Milliseconds on a monotonic clock.
long long NowMs();

}  // namespace webtest
